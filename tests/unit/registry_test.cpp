// The BuiltinTable: exactly the built-in names of the language, natives as "cfunc" and the
// colour constants as strings.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "builtins/registry.h"
#include "values/value.h"

namespace {

const std::set<std::string> kNatives = {
    "print", "input", "getchar", "setcurspos", "hasattr", "getattr", "setattr", "_USEDMEMORY",
    "saveclass", "reconstructclass", "size", "turn", "str", "int", "float", "func", "list",
    "werhatdasgemacht", "encodelist", "decodelist", "typeof", "setargmap", "_getvars", "chr",
    "bytes", "encodebytes", "decodebytes", "_beep", "_lz77compress", "_lz77decompress",
    "linvert", "_readfile", "_writefile", "_readbinfile", "_writebinfile", "_mkdir", "_rm",
    "_listdir", "_exists", "_cd", "_isdir", "_base64encode", "_base64decode", "_whereami",
    "eval"};
const std::set<std::string> kColours = {"__RED", "__RESET", "__BLUE", "__GREEN", "__YELLOW"};

TEST(BuiltinTable, HoldsExactlyTheLanguagesNames) {
    builtins::registerBuiltins();
    std::set<std::string> names;
    values::builtinTable().forEach([&](const std::string& name, const values::ValueRef& ref) {
        names.insert(name);
        ASSERT_TRUE(ref);
        if (kColours.count(name)) {
            EXPECT_EQ(ref->kind(), values::kinds::String) << name;
            EXPECT_EQ(ref->text().substr(0, 2), "\x1b[") << name;
        } else {
            EXPECT_EQ(ref->kind(), values::kinds::CFunc) << name;
            EXPECT_NE(ref->native(), nullptr) << name;
        }
    });
    std::set<std::string> expected = kNatives;
    expected.insert(kColours.begin(), kColours.end());
#ifdef ZORV_WINDOW
    expected.insert({"__initwin", "__closewin", "__getkey", "__setpixel", "__winupdate"});
    EXPECT_EQ(names.size(), 55u);
#else
    EXPECT_EQ(names.size(), 50u);
#endif
    EXPECT_EQ(names, expected);
    // A call binds its arguments and self in its scope as names no built-in has.
    for (const char* bound :
         {"arg0", "arg1", "arg2", "arg3", "arg4", "arg5", "arg6", "arg7", "self"})
        EXPECT_EQ(names.count(bound), 0u) << bound;
}

}  // namespace
