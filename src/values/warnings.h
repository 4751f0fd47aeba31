// Warnings for silent mistakes, on under -W and at the prompt: reading a name bound nowhere,
// calling what cannot be called, arguments a built-in ignores, `also` of a file found nowhere,
// `_readfile` of a file that does not exist. Each is one line "warning: MESSAGE" on standard
// error and the place like an error's, once for each kind at each place. Nothing a program
// computes or prints changes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "values/value.h"
#include "values/values_state.h"

namespace values {

enum class WarningKind { UnboundName, NotCallable, IgnoredArguments, MissingAlso, MissingFile };

// Whether warnings are on; checked before any work is spent on one.
inline bool warningsEnabled() {
    return state().warnings.on;
}

void enableWarnings();

// Where the statement running now stands: the file, the line and the statement's text.
struct WarningPlace {
    std::string file;
    int line = 0;
    std::string statement;  // empty when no statement runs
};

// Sets how the place of the running statement is found (the executor knows it).
void setWarningPlaceFinder(WarningPlace (*finder)());

// Writes the warning `message()` makes, unless one of that kind was written at this place.
void warn(WarningKind kind, const std::function<std::string()>& message);

// The candidate closest to a misspelt name, when one is close enough to be meant (an edit or
// two, fewer for short names); empty otherwise.
std::string closestName(std::string_view name, const std::vector<std::string_view>& candidates);

// "; did you mean 'NAME'?" for the closest candidate, or "" when none is close.
std::string suggestion(std::string_view name, const std::vector<std::string_view>& candidates);

// Whether a name read bound nowhere is warned of: not the arguments a call did not pass
// (arg0, arg1, ...: optional arguments read so on purpose), nor while reads are quiet.
bool warnsOfUnboundName(std::string_view name);

// Keeps reads of unbound names quiet while it lives, when `on`: the argument of `typeof`,
// which is how a program asks whether a name is bound.
class QuietReads {
  public:
    explicit QuietReads(bool on) : on_(on) { state().warnings.quietReads += on_ ? 1 : 0; }
    ~QuietReads() { state().warnings.quietReads -= on_ ? 1 : 0; }
    QuietReads(const QuietReads&) = delete;
    QuietReads& operator=(const QuietReads&) = delete;

  private:
    bool on_;
};

// Marks a native as asking only what its argument is (typeof): a name bound nowhere given to
// it is no mistake.
void noteNameProbe(NativeFunction native);
bool isNameProbe(NativeFunction native);

// How many arguments a native reads at most (arg0, arg1, ...); -1 when that is not known.
void noteArgumentLimit(NativeFunction native, int most);
int argumentLimit(NativeFunction native);

}  // namespace values
