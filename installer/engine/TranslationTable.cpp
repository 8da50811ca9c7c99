/*
 * Parses a language's table of texts line by line into string entries and memo entries.
 * TableParser carries memo state across lines: OpenMemo starts collecting, the lines that follow
 * are gathered, and a closing "#" makes CloseMemo build a TLanguageMemo. A string line becomes a
 * TLanguageString at once. Parse moves the entries out, so each parser is used only once, which
 * ParseLanguageTable does by making a fresh one for each call.
 */
#include "installer/engine/TranslationTable.h"

#include "installer/engine/routines_Strings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"

TLanguageMemo::TLanguageMemo(int32_t GLID, TLanguage* Language, int32_t LineIndex,
                             const std::vector<std::string>& Collected)
    : TLanguageElement(GLID, Language, LineIndex)
{
    // The collected lines enter the memo's list in their order.
    for (const std::string& line : Collected)
        Lines.Add(line);
}

namespace {

constexpr const char* kEndOutsideMemo = "Found the end of memo marker # at line %d. Was not in a memo however";
constexpr const char* kNotGLIDText = "The %d'th string (%s) does not have the proper format of GLID;Text";
constexpr const char* kNotNumber = "The %d'th string (%s) does not have the proper format of GLID;Text or .GLID;";

class TableParser {
public:
    explicit TableParser(TLanguage* Language) : language_(Language) {}

    TLanguageEntries Parse(const TStrings& Lines)
    {
        for (int32_t index = 0; index < Lines.Count(); ++index)
            ReadLine(index, Trim(Lines.Strings(index)));
        return std::move(entries_);
    }

private:
    void ReadLine(int32_t index, const std::string& line)
    {
        if (line.empty())
            return;
        // A lone "#" is tested before the memo and comment checks, so it always closes a memo.
        // Outside a memo it raises kEndOutsideMemo.
        if (line == "#") {
            CloseMemo(index);
            return;
        }
        // Comments are skipped before the memo check, so they never become memo lines.
        if (line[0] == '*')
            return;
        if (inMemo_) {
            collected_.push_back(line);
            return;
        }
        // Head is the part before the first ';': for "#40;" it is "#40", so the memo number
        // becomes "40".
        const std::string head = GetToken(line, 1, ';');
        // A line starting with "#" inside a memo has already been collected, so memos never nest.
        if (line[0] == '#') {
            OpenMemo(index, line, head.substr(1));
            return;
        }
        const int32_t glid = NumberOf(index, line, head);
        const std::string text = GetToken(line, 2, ';');
        // Text made only of spaces is refused; any other text is kept untrimmed.
        if (Trim(text).empty())
            Fail(kNotGLIDText, index, line);
        entries_.Strings.push_back(std::make_unique<TLanguageString>(glid, language_, index, text));
    }

    void OpenMemo(int32_t index, const std::string& line, const std::string& number)
    {
        // The memo records the index of its opening line, not of its closing "#".
        memoGLID_ = NumberOf(index, line, number);
        memoLine_ = index;
        collected_.clear();
        inMemo_ = true;
    }

    void CloseMemo(int32_t index)
    {
        if (!inMemo_)
            throw CreateFmt<Exception>(kEndOutsideMemo, {index});
        // Memos are only built here, so one still open when Parse ends is never added.
        entries_.Memos.push_back(std::make_unique<TLanguageMemo>(memoGLID_, language_, memoLine_, collected_));
        inMemo_ = false;
    }

    static int32_t NumberOf(int32_t index, const std::string& line, const std::string& number)
    {
        // An empty number, as in ";Text" or "#;", gives kNotGLIDText; text that is not a number
        // gives kNotNumber.
        if (number.empty())
            Fail(kNotGLIDText, index, line);
        int32_t value = 0;
        if (!TryStrToInt(number, value))
            Fail(kNotNumber, index, line);
        return value;
    }

    [[noreturn]] static void Fail(const char* format, int32_t index, const std::string& line)
    {
        throw CreateFmt<Exception>(format, {index, line});
    }

    TLanguage* language_;
    TLanguageEntries entries_;
    bool inMemo_ = false;
    int32_t memoGLID_ = 0;
    int32_t memoLine_ = 0;
    std::vector<std::string> collected_;
};

} // namespace

TLanguageEntries ParseLanguageTable(const TStrings& Lines, TLanguage* Language)
{
    return TableParser(Language).Parse(Lines);
}
