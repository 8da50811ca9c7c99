// Delimited tokens, trailing backslashes and safe file names.
#pragma once

#include <cstdint>
#include <string>

class TStrings;

// Text with "\" appended unless it is empty or ends with one already.
std::string AddBackslash(const std::string& Text);
// Text without its one trailing "\".
std::string RemoveBackslash(const std::string& Text);

// The number of delimiters in Text, plus 1 when Text is not empty and does not
// end with the delimiter ("a;b;" and "a;b" both hold 2 tokens).
int32_t TokenCount(const std::string& Text, char Delimiter);
// The N-th token, counted from 1: the text after the (N-1)-th delimiter up to
// the next one or the end; empty when there are fewer delimiters.
std::string GetToken(const std::string& Text, int32_t N, char Delimiter);
// Clears List and adds every token in order, empty ones included.
void SplitToList(const std::string& Text, char Delimiter, TStrings* List);

// When Text holds ":", Result becomes everything after the first one;
// otherwise Result is left alone.
void TextAfterColon(const std::string& Text, std::string& Result);

// Text fit for a file name: "/" becomes "-" and " * : ; < > ? \ | are dropped.
std::string FileNameSafe(const std::string& Text);
