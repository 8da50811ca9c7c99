// Writes a root component (a form) as a text form file: the root's stored
// published properties that differ from their defaults, in table order, then
// its extra data (DefineProperties), then the components GetChildren lists,
// each the same way, nested. Class-valued properties are written through
// their own properties (Font.Name = ...), collections as "< item ... end >",
// references by component name, events by the handler's method name.
#pragma once

#include "platform/classes/core/Component.h"
#include "platform/classes/core/Filer.h"
#include "platform/classes/core/FormTree.h"

#include <string>
#include <vector>

class TCollection;

class TWriter : public TFiler {
public:
    std::string ClassName() const override { return "TWriter"; }

    TFormObject WriteRootComponent(TComponent* Root);

    void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // For WriteData: exactly one value, or one list of values.
    void WriteInteger(int64_t Value);
    void WriteBoolean(bool Value);
    void WriteChar(char Value);
    void WriteFloat(long double Value, TFloatType Type = ftExtended);
    void WriteString(const std::string& Value);
    void WriteIdent(const std::string& Value);
    void WriteListBegin();
    void WriteListEnd();

private:
    TFormObject WriteComponent(TComponent* Component);
    void WriteProperties(TPersistent& Instance, const TMetaClass* Class, const std::string& Prefix,
                         std::vector<TFormProperty>& Out);
    void WriteProperty(TPersistent& Instance, const TPropInfo& Info, const std::string& Prefix,
                       std::vector<TFormProperty>& Out);
    bool OrdinalValue(const TPersistent& Instance, const TPropInfo& Info, TFormValue& Value) const;
    void WriteObject(TPersistent& Instance, const TPropInfo& Info, const std::string& Prefix,
                     std::vector<TFormProperty>& Out);
    TFormValue CollectionValue(TCollection& Collection);
    std::string ReferenceName(const TComponent* Component) const;
    TFormValue& Append(TFormValueKind Kind);

    // Where extra data goes: the property list and path prefix of the object
    // being written, and the value lists being filled by WriteData.
    std::vector<TFormProperty>* defineOut_ = nullptr;
    std::string definePrefix_;
    std::vector<std::vector<TFormValue>*> values_;
};

std::string WriteFormText(TComponent* Root);
void WriteFormStream(TComponent* Root, TStream& Stream);
