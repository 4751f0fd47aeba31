// The Interpreter: every test runs under one made for the whole run (the environment below),
// and two interpreters keep their state apart, taking turns as the current one.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>

#include "compile/code_cache.h"
#include "exec/run_block.h"
#include "startup/interpreter.h"
#include "values/output.h"
#include "values/scope.h"
#include "values/value.h"
#include "values/warnings.h"

namespace {

// Makes the Interpreter the tests run under, current until they end.
class CurrentInterpreter : public ::testing::Environment {
  public:
    void SetUp() override {
        interpreter_ = std::make_unique<startup::Interpreter>();
        current_.emplace(*interpreter_);
    }
    void TearDown() override {
        current_.reset();
        interpreter_.reset();
    }

  private:
    std::unique_ptr<startup::Interpreter> interpreter_;
    std::optional<startup::Interpreter::Current> current_;
};

[[maybe_unused]] ::testing::Environment* const kCurrentInterpreter =
    ::testing::AddGlobalTestEnvironment(new CurrentInterpreter);

void runProgram(std::string_view text) {
    values::Scope outer;
    values::Scope local;
    exec::runBlock(*compile::codeCache().code(text), &outer, &local, exec::Place{"<test>", 1});
}

values::Kind kindOfRed() {
    return values::builtinTable().find("__RED")->kind();
}

// What a program leaves behind in one interpreter (a changed built-in, a compiled text, a
// name, output not yet flushed, warnings turned on) is not seen in another, made before or
// after it, and is still there when the first is current again.
TEST(Interpreter, KeepsItsStateApartFromAnother) {
    startup::Interpreter first;
    startup::Interpreter second;
    {
        const startup::Interpreter::Current current(first);
        runProgram("__RED = 1\nonlyInFirst = 1\n$print$(\"kept\" \"nah\")\n");
        values::enableWarnings();
    }
    const auto seesNothingOfFirst = [] {
        EXPECT_EQ(kindOfRed(), values::kinds::String);
        EXPECT_FALSE(values::existingSymbol("onlyInFirst"));
        EXPECT_FALSE(values::warningsEnabled());
        EXPECT_EQ(values::consoleTakePrompt(), "");
    };
    {
        const startup::Interpreter::Current current(second);
        seesNothingOfFirst();
        EXPECT_EQ(compile::codeCache().size(), 0u);
        startup::Interpreter third;
        const startup::Interpreter::Current innermost(third);
        seesNothingOfFirst();
    }
    // The interpreter current before them is current again.
    EXPECT_FALSE(values::existingSymbol("onlyInFirst"));
    EXPECT_EQ(kindOfRed(), values::kinds::String);
    {
        const startup::Interpreter::Current current(first);
        EXPECT_EQ(kindOfRed(), values::kinds::Integer);
        EXPECT_TRUE(values::existingSymbol("onlyInFirst"));
        EXPECT_TRUE(values::warningsEnabled());
        EXPECT_EQ(compile::codeCache().size(), 1u);
        EXPECT_EQ(values::consoleTakePrompt(), "kept");
    }
}

}  // namespace
