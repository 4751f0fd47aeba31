#include "exec/run_block.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

#include "eval/evaluate.h"
#include "exec/frame.h"
#include "values/errors.h"
#include "values/stack_guard.h"

namespace exec {
namespace {

struct Keyword {
    std::string_view name;
    KeywordHandler run;
};

// The keyword table, in the order of KeywordSet.
constexpr std::array<Keyword, 13> kKeywords = {{
    {"compare", runCompare},
    {"each", runEach},
    {"until", runUntil},
    {"end", runEnd},
    {"add", runAdd},
    {"remove", runRemove},
    {"list", runList},
    {"where", runWhere},
    {"index", runIndex},
    {"exec", runExec},
    {"also", runAlso},
    {"class", runClass},
    {"delete", runDelete},
}};

KeywordHandler findKeyword(std::string_view token) {
    // Every keyword is 3 to 7 lower-case letters: most tokens are ruled out at once.
    if (token.size() < 3 || token.size() > 7 || token[0] < 'a' || token[0] > 'w') return nullptr;
    for (const Keyword& k : kKeywords)
        if (k.name.size() == token.size() && k.name[0] == token[0] && k.name == token)
            return k.run;
    return nullptr;
}

// Statement texts in error reports are cut to their first line and this many characters.
constexpr std::size_t kShownStatementLength = 160;

std::string shownStatement(const Statement& s) {
    std::string text = s.text();
    std::size_t cut = text.find('\n');
    bool shortened = false;
    if (cut != std::string::npos) {
        text.resize(cut);
        shortened = true;
    }
    if (text.size() > kShownStatementLength) {
        text.resize(kShownStatementLength);
        shortened = true;
    }
    if (shortened) text += " ...";
    return text;
}

// The line feeds inside the tokens of one statement: a block, group or string that spans
// lines keeps them, so the next statement starts that many lines further down.
int innerLineFeeds(const parse::TokenLine& line) {
    int count = 0;
    for (const std::string& token : line)
        count += static_cast<int>(std::count(token.begin(), token.end(), '\n'));
    return count;
}

bool isBuiltinValue(const values::Value* v) {
    bool found = false;
    values::builtinTable().forEachOwn([&](const std::string&, const values::ValueRef& ref) {
        found = found || ref.get() == v;
    });
    return found;
}

// Normalizes every Value of the lookup view, which is what the language does before each
// statement; it is only needed when this block or its caller wrote a Value needing it. Values
// written but not visible here stay recorded and go back to the caller with the block.
void normalizeView(Frame& f) {
    auto normalizeEntry = [](const std::string&, const values::ValueRef& ref) {
        if (ref && !values::isNormal(*ref)) values::normalize(*ref);
    };
    f.outer.forEachOwn(normalizeEntry);
    f.local.forEachOwn(normalizeEntry);
    std::erase_if(f.written, [&](const std::weak_ptr<values::Value>& w) {
        values::ValueRef v = w.lock();
        if (!v || values::isNormal(*v)) return true;
        if (!f.outer.hasBuiltins() || !isBuiltinValue(v.get())) return false;
        values::normalize(*v);
        return true;
    });
    f.checkFirst = false;
}

void runStatement(Frame& f, Statement& s) {
    if (KeywordHandler keyword = findKeyword(*s.tokens[0])) {
        s.first = 1;
        keyword(f, s);
    } else if (s.tokens[0]->front() == '$') {
        eval::callValue(*s.tokens[0], f.view());
    } else {
        runAssignment(f, s);
    }
}

void locate(values::ZorvError& e, const Frame& f, const Statement& s) {
    e.located = true;
    e.file = std::string(f.place.file);
    e.line = f.line;
    e.statement = shownStatement(s);
}

Frame* runningFrame = nullptr;

}  // namespace

Place currentPlace() {
    if (!runningFrame) return Place{"<start-up>", 1};
    return Place{runningFrame->place.file, runningFrame->line};
}

BlockResult runBlock(const parse::LineList& lines, values::Scope* outerScope,
                     values::Scope* localScope, Place place) {
    values::checkStack();
    Frame f;
    if (outerScope) f.outer = *outerScope;
    f.outer.overlayBuiltins();
    if (localScope) f.local = *localScope;
    f.place = place;

    Frame* caller = std::exchange(runningFrame, &f);
    values::WrittenValues* callerWritten = values::setWrittenValues(&f.written);
    f.checkFirst = callerWritten && !callerWritten->empty();
    struct Restore {
        Frame* caller;
        values::WrittenValues* callerWritten;
        Frame& frame;
        // Memory may run out here too. On a normal exit that ends the run as "out of memory";
        // while an error unwinds (perhaps that very shortage) throwing would abort the process,
        // and a run that ends in error needs no more normalizing.
        ~Restore() noexcept(false) {
            runningFrame = caller;
            values::setWrittenValues(callerWritten);
            if (!callerWritten) return;
            try {
                callerWritten->insert(callerWritten->end(), frame.written.begin(),
                                      frame.written.end());
            } catch (const std::bad_alloc&) {
                if (std::uncaught_exceptions() == 0) throw;
            }
        }
    } restore{caller, callerWritten, f};

    Statement s;
    int nextLine = place.firstLine;
    for (std::size_t i = 0; i < lines.size() && !f.isEnded(); ++i) {
        const int line = nextLine;
        nextLine += 1 + innerLineFeeds(lines[i]);
        if (f.checkFirst || !f.written.empty()) normalizeView(f);
        s.tokens.clear();
        s.first = 0;
        for (const std::string& token : lines[i])
            if (!token.empty()) s.tokens.push_back(&token);
        if (s.tokens.empty()) continue;
        f.line = line;
        try {
            runStatement(f, s);
        } catch (values::ZorvError& e) {
            if (!e.located) locate(e, f, s);
            throw;
        } catch (const std::bad_alloc&) {
            // Thrown where the memory ran out; by now that statement's partial work is freed.
            values::ZorvError e("out of memory");
            locate(e, f, s);
            throw e;
        } catch (const std::length_error&) {
            values::ZorvError e("out of memory");
            locate(e, f, s);
            throw e;
        }
    }

    BlockResult result{std::move(f.returnValue), f.ended};
    if (outerScope) *outerScope = std::move(f.outer);
    if (localScope) *localScope = std::move(f.local);
    return result;
}

}  // namespace exec
