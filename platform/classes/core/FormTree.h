// The content of a text form file as a tree: objects with their properties
// and nested objects. FormParser reads text into it, FormPrinter writes it
// back; TReader applies it to components and TWriter builds it from them.
#pragma once

#include "platform/classes/core/PropertyTable.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TFormValueKind { Integer, Float, String, Ident, Set, List, Collection, Binary };

struct TFormProperty;

// One "item ... end" of a collection.
struct TFormItem {
    int32_t Line = 0;
    std::vector<TFormProperty> Properties;
};

struct TFormValue {
    TFormValueKind Kind = TFormValueKind::Integer;
    int32_t Line = 0;
    int64_t Integer = 0;
    long double Float = 0;
    TFloatType FloatType = ftExtended; // the precision a float is written with
    std::string Text;                  // String, Ident, or the bytes of Binary
    std::vector<std::string> Elements; // Set
    std::vector<TFormValue> Items;     // List
    std::vector<TFormItem> CollectionItems;
};

struct TFormProperty {
    std::string Name; // may be a dotted path: Font.Name
    TFormValue Value;
    int32_t Line = 0;
};

struct TFormObject {
    std::string Name;
    std::string ClassName;
    bool Inherited = false; // "inherited": the object exists already
    int32_t Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
};

// Raises EReadError "Error reading form file at line <Line>: <Message>".
[[noreturn]] void FormError(int32_t Line, const std::string& Message);
