// Fuzzes expression chains: the input is one expression, evaluated with blocks run at once in
// a scope that holds the built-ins and one variable of each common kind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compile/code_cache.h"
#include "eval/evaluate.h"
#include "exec/run_block.h"
#include "fuzz/fuzz_support.h"

namespace {

// The variables the expression can name, made by a program as a script would make them.
constexpr std::string_view kVariables =
    "i = 7\n"
    "f = 2.5\n"
    "s = \"text\"\n"
    "list l\n"
    "add l 1\n"
    "add l \"two\"\n"
    "g = {end (arg0 + 1)}\n"
    "P = C((x 1) (getsqbr {end (self -> \"x\")}))\n"
    "p = $P\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzzing::runInput([&] {
        values::Scope outer;
        values::Scope local;
        exec::runBlock(*compile::codeCache().code(kVariables), &outer, &local, exec::Place{"<fuzz>", 1});
        outer.overlayBuiltins();
        eval::evaluateChain(text, eval::ScopeView{&outer, &local}, true);
    });
    return 0;
}
