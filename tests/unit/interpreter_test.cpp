// The Interpreter: every test runs under one made for the whole run (the environment below).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "startup/interpreter.h"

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

}  // namespace
