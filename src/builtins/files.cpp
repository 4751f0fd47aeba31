// The file-system built-ins: whole-file reads and writes in text and byte mode, directories,
// path tests and the current directory. Directory operations report failures as errors that
// name the operation, the system's reason and the path; so do the byte read and both writes,
// while the text read gives "" for a file it cannot read. A path holding a NUL byte is refused
// by every one of them before anything is touched.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "builtins/args.h"
#include "builtins/registry.h"
#include "values/convert.h"
#include "values/errors.h"
#include "values/warnings.h"
#include "values/whole_file.h"

namespace builtins {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& operation, const std::string& reason,
                       const std::string& path) {
    throw values::ZorvError(operation + ": " + reason + " [" + path + "]");
}

[[noreturn]] void fail(const std::string& operation, const std::error_code& reason,
                       const std::string& path) {
    fail(operation, reason.message(), path);
}

// What a built-in does with its path, for the message that refuses a path: "OPERATION 'PATH':
// REASON" for a whole file, "OPERATION: REASON [PATH]" otherwise (as the failures of each say).
struct PathUse {
    const char* operation;
    bool wholeFile;
};

constexpr PathUse kReadFile{"cannot read file", true};
constexpr PathUse kWriteFile{"cannot write file", true};

// The path in arg0. One holding a NUL byte is refused before anything is touched.
std::string pathArgument(const values::Scope& args, PathUse use) {
    std::string path = argText(args, "arg0");
    if (!values::holdsNul(path)) return path;
    if (!use.wholeFile) fail(use.operation, values::kNulInPath, values::shownPath(path));
    throw values::ZorvError(std::string(use.operation) + " '" + values::shownPath(path) +
                            "': " + values::kNulInPath);
}

values::Value truth(bool b) { return values::makeInteger(b ? 1 : 0); }

// A warning for a text read of a file that does not exist (it reads as "").
void warnIfMissing(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 || errno != ENOENT) return;
    values::warn(values::WarningKind::MissingFile, [&] {
        return "_readfile finds no file '" + values::shownPath(path) + "': it reads as \"\"";
    });
}

// The text of the file with its last line end dropped; a file that cannot be opened or read
// reads as "". Memory running out while the text grows is an error, never a shorter text.
values::Value readFile(values::Scope& args) {
    const std::string path = pathArgument(args, kReadFile);
    std::ifstream in(path, std::ios::binary);
    if (!in && values::warningsEnabled()) warnIfMissing(path);
    std::string text;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto count = static_cast<std::size_t>(in.gcount());
        values::checkTextSize(text.size() + count);
        text.append(buffer, count);
    }
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return values::makeString(std::move(text));
}

void writeWhole(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (out) out.close();
    if (!out) {
        int reason = errno;
        throw values::ZorvError("cannot write file '" + path +
                                "': " + (reason ? std::strerror(reason) : "write failed"));
    }
}

values::Value writeFile(values::Scope& args) {
    std::string path = pathArgument(args, kWriteFile);
    writeWhole(path, argText(args, "arg1"));
    return nothing();
}

// The file's bytes, read whole; a file that exists but cannot be opened or read is an error,
// never fewer bytes than it holds.
values::Value readBinaryFile(values::Scope& args) {
    std::string path = pathArgument(args, kReadFile);
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) fail("cannot get file size", ec, path);
    values::checkTextSize(size);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) values::cannotReadFile(path, errno);
    values::Value result;
    result.setKind(values::kinds::Bytes);
    result.mutableBytes().reserve(static_cast<std::size_t>(size));
    values::readWholeFile(fd, path, result.mutableBytes());
    return result;
}

values::Value writeBinaryFile(values::Scope& args) {
    std::string path = pathArgument(args, kWriteFile);
    writeWhole(path, argBytes(args, "arg1"));
    return nothing();
}

values::Value makeDirectory(values::Scope& args) {
    std::string path = pathArgument(args, {"cannot create directory", false});
    std::error_code ec;
    fs::create_directory(path, ec);
    if (ec) fail("cannot create directory", ec, path);
    return nothing();
}

values::Value removeAll(values::Scope& args) {
    std::string path = pathArgument(args, {"cannot remove all", false});
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) fail("cannot remove all", ec, path);
    return nothing();
}

values::Value listDirectory(values::Scope& args) {
    std::string path = pathArgument(args, {"directory iterator cannot open directory", false});
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) fail("directory iterator cannot open directory", ec, path);
    values::Value result = values::makeList();
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        result.mutableElements().push_back(
            values::makeRef(values::makeString(it->path().filename().string())));
    }
    if (ec) fail("directory iterator cannot open directory", ec, path);
    return result;
}

fs::file_status statusOf(const values::Scope& args) {
    std::string path = pathArgument(args, {"status", false});
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) fail("status", ec, path);
    return status;
}

values::Value exists(values::Scope& args) {
    return truth(fs::exists(statusOf(args)));
}

values::Value isDirectory(values::Scope& args) {
    return truth(fs::is_directory(statusOf(args)));
}

values::Value changeDirectory(values::Scope& args) {
    std::string path = pathArgument(args, {"cannot set current path", false});
    std::error_code ec;
    fs::current_path(path, ec);
    if (ec) fail("cannot set current path", ec, path);
    return nothing();
}

values::Value whereAmI(values::Scope&) {
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    if (ec) fail("cannot get current path", ec, "");
    return values::makeString(here.string());
}

constexpr BuiltinEntry kFiles[] = {
    {"_readfile", readFile, 0, 1},
    {"_writefile", writeFile, 0, 2},
    {"_readbinfile", readBinaryFile, 0, 1},
    {"_writebinfile", writeBinaryFile, 0, 2},
    {"_mkdir", makeDirectory, 0, 1},
    {"_rm", removeAll, 0, 1},
    {"_listdir", listDirectory, 0, 1},
    {"_exists", exists, 0, 1},
    {"_cd", changeDirectory, 0, 1},
    {"_isdir", isDirectory, 0, 1},
    {"_whereami", whereAmI, 0, 0},
};

}  // namespace

std::span<const BuiltinEntry> fileBuiltins() { return kFiles; }

}  // namespace builtins
