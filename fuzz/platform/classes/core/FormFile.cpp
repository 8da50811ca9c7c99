// Any text read as a form file either loads or raises EReadError, never
// anything worse; a form that loaded writes a text that reads back to the
// same text.
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"

#include "tests/support/TestClasses.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Load(TTestForm& Form, std::string_view Text)
{
    try {
        ReadFormText(&Form, Text);
        return true;
    } catch (const EReadError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterTestClasses();
    LoadLog().clear();
    TTestForm Form(nullptr);
    if (!Load(Form, std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    const std::string Written = WriteFormText(&Form);
    TTestForm Again(nullptr);
    if (!Load(Again, Written) || WriteFormText(&Again) != Written)
        std::abort();
    return 0;
}
