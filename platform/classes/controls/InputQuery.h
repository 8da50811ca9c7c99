// Asking the user for one line of text: a form with a prompt, an edit line
// holding the value, and OK and Cancel.
#pragma once

#include <string>

// True with the edited Value when the user chose OK; Value is kept otherwise.
bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value);
// The edited text, or ADefault when the user cancelled.
std::string InputBox(const std::string& ACaption, const std::string& APrompt, const std::string& ADefault);
