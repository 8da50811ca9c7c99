/*
 * Decides whether a file name matches a Windows-style wildcard. Tokens first turns each wildcard
 * character into one token, marking which stars and dots get the special treatment and
 * upper-casing literals. TWildcardRun then walks the name once, keeping for each token position
 * whether the wildcard can have matched up to it. Close adds the positions reachable without
 * consuming a character, and Step moves the live positions over one character. The name matches
 * when the position past the last token is still live after the final character.
 */
#include "platform/rtl/FileWildcard.h"

#include "platform/rtl/StrUtils.h"

#include <vector>

namespace {

enum class TPart : char {
    Literal,
    Star,      // "*"
    StarToDot, // "*" before "."
    Question,  // "?"
    Dot,       // "." that may also match the end of the name
};

struct TToken {
    TPart part;
    char literal;
};

// Token indexes line up with wildcard positions. A "." that is not followed by "*", "?" or the end
// stays a Literal, so "*.txt" gives StarToDot, Literal ".", then three Literals.
std::vector<TToken> Tokens(const std::string& wildcard)
{
    std::vector<TToken> tokens;
    tokens.reserve(wildcard.size());
    for (size_t i = 0; i < wildcard.size(); ++i) {
        const char c = wildcard[i];
        const char next = i + 1 < wildcard.size() ? wildcard[i + 1] : '\0';
        if (c == '*')
            tokens.push_back({next == '.' ? TPart::StarToDot : TPart::Star, c});
        else if (c == '?')
            tokens.push_back({TPart::Question, c});
        else if (c == '.' && (next == '*' || next == '?' || next == '\0'))
            tokens.push_back({TPart::Dot, c});
        else
            tokens.push_back({TPart::Literal, AnsiUpperChar(c)});
    }
    return tokens;
}

// Runs the wildcard as a set of states over the name, one character at a
// time, so that any wildcard costs at most its length times the name's.
class TWildcardRun {
public:
    // lastDot_ is npos for a name without a dot, and no position equals it, so StarToDot then
    // behaves as Star.
    TWildcardRun(const std::string& name, const std::string& wildcard)
        : name_(name), tokens_(Tokens(wildcard)), lastDot_(name.rfind('.'))
    {
    }

    bool Matches()
    {
        // states[s] means the first s tokens can have matched the name so far, and index
        // tokens_.size() is the accepting state. An empty wildcard therefore matches only an empty
        // name.
        std::vector<bool> states(tokens_.size() + 1, false);
        states[0] = true;
        Close(states, 0);
        for (size_t at = 0; at < name_.size(); ++at) {
            states = Step(states, at);
            Close(states, at + 1);
        }
        return states.back();
    }

private:
    bool AtDotOrEnd(size_t at) const { return at == name_.size() || name_[at] == '.'; }

    // Adds the states reachable without taking a character at `at`.
    void Close(std::vector<bool>& states, size_t at) const
    {
        // Every transition here goes forward, so one pass in token order reaches every state,
        // including chains such as "**".
        for (size_t s = 0; s < tokens_.size(); ++s) {
            if (!states[s])
                continue;
            switch (tokens_[s].part) {
            case TPart::Star:
            case TPart::StarToDot: states[s + 1] = true; break;
            // Only at the very end of the name can a Dot match nothing; this is how "x.*" matches
            // "x".
            case TPart::Dot: states[s + 1] = states[s + 1] || at == name_.size(); break;
            case TPart::Question:
                // From any "?" in a run, the whole rest of the run is skipped at once.
                if (AtDotOrEnd(at))
                    states[EndOfQuestionMarks(s)] = true;
                break;
            case TPart::Literal: break;
            }
        }
    }

    std::vector<bool> Step(const std::vector<bool>& states, size_t at) const
    {
        std::vector<bool> next(states.size(), false);
        const char c = name_[at];
        for (size_t s = 0; s < tokens_.size(); ++s) {
            if (!states[s])
                continue;
            switch (tokens_[s].part) {
            case TPart::Literal: next[s + 1] = next[s + 1] || AnsiUpperChar(c) == tokens_[s].literal; break;
            case TPart::Star: next[s] = true; break;
            // The star may take any character except the name's last dot, which is left for the
            // token after it. For "*.txt" against "a.b.txt", lastDot_ is 3, so the star takes
            // "a.b" and the "." token takes the dot at 3.
            case TPart::StarToDot: next[s] = next[s] || at != lastDot_; break;
            // A "?" never consumes a dot.
            case TPart::Question: next[s + 1] = next[s + 1] || c != '.'; break;
            case TPart::Dot: next[s + 1] = next[s + 1] || c == '.'; break;
            }
        }
        return next;
    }

    size_t EndOfQuestionMarks(size_t s) const
    {
        while (s < tokens_.size() && tokens_[s].part == TPart::Question)
            ++s;
        return s;
    }

    // Refers to the caller's name, so a run must not outlive it.
    const std::string& name_;
    const std::vector<TToken> tokens_;
    const size_t lastDot_;
};

} // namespace

bool MatchesFileWildcard(const std::string& name, const std::string& wildcard)
{
    return TWildcardRun(name, wildcard).Matches();
}
