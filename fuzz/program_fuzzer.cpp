// Fuzzes whole programs: the input is a main program, split and run by the block executor in a
// fresh top-level scope, as the start-up script runs main.ZORV.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "exec/run_block.h"
#include "fuzz/fuzz_support.h"
#include "compile/code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzzing::runInput([&] {
        const values::Shared<const compile::Code> code = compile::compileCode(text);
        values::Scope topLevel;
        exec::runBlock(*code, &topLevel, nullptr, exec::Place{"main.ZORV", 1});
    });
    return 0;
}
