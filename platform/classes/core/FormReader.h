// Reads a text form file into a root component (a form): creates the
// components it names (registered classes, owned by the root), sets their
// published properties and extra data while csLoading is set, binds events to
// the root's handler methods by name, fixes up component references once the
// whole file is read (so a reference may name a component declared later),
// then calls Loaded on every component read, the root first. A failure raises
// EReadError with the line, after deleting every component the read created.
#pragma once

#include "platform/classes/core/Component.h"
#include "platform/classes/core/Filer.h"
#include "platform/classes/core/FormTree.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class TCollection;

class TReader : public TFiler {
public:
    explicit TReader(std::string_view Text) : text_(Text) {}
    std::string ClassName() const override { return "TReader"; }

    // Root's class, or one of its ancestors, must be the file's root class.
    void ReadRootComponent(TComponent* Root);

    void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // For ReadData: the value of the property being read, one value at a time
    // (a list's items between ReadListBegin and ReadListEnd). A value of
    // another kind raises EReadError.
    TFormValueKind NextValue() const;
    int32_t ReadInteger();
    int64_t ReadInt64();
    bool ReadBoolean();
    char ReadChar();
    long double ReadFloat();
    std::string ReadString();
    std::string ReadIdent();
    void ReadListBegin();
    bool EndOfList() const;
    void ReadListEnd();

private:
    struct TFixup {
        TPersistent* Instance;
        const TPropInfo* Info;
        std::string Name;
        int32_t Line;
    };
    struct TCursor {
        const TFormValue* Values;
        std::size_t Count;
        std::size_t Index;
    };

    void ReadRoot(const TFormObject& Tree);
    void ReadComponent(const TFormObject& Node, TComponent* Parent);
    TComponent* ComponentFor(const TFormObject& Node);
    void ReadProperties(TPersistent& Instance, const std::vector<TFormProperty>& Properties);
    void ReadProperty(TPersistent& Instance, const TFormProperty& Property);
    void ReadDefined(TPersistent& Instance, const std::string& Name, const TFormProperty& Property);
    void ReadValue(TPersistent& Instance, const TPropInfo& Info, const TFormValue& Value);
    void ReadOrdinal(TPersistent& Instance, const TPropInfo& Info, const TFormValue& Value);
    void ReadObject(TPersistent& Instance, const TPropInfo& Info, const TFormValue& Value);
    void ReadCollection(TCollection& Collection, const TFormValue& Value);
    void ReadMethod(TPersistent& Instance, const TPropInfo& Info, const TFormValue& Value);
    void FixupReferences();
    TComponent* FindReference(const std::string& Name) const;
    void BeginLoading(TComponent* Component);
    void Rollback();

    const TFormValue& Take(TFormValueKind Kind);
    const TFormValue& Peek() const;
    void CheckAllRead(const TFormProperty& Property);

    std::string text_;
    // In the order read, and as a set to tell whether one is there already.
    std::vector<TComponent*> loaded_;
    std::unordered_set<TComponent*> loadedSet_;
    std::vector<TComponent*> created_;
    std::unordered_set<TComponent*> createdSet_;
    std::vector<TFixup> fixups_;
    int32_t line_ = 0;
    // The extra-data property being offered to DefineProperty.
    const TFormProperty* defining_ = nullptr;
    std::string definingName_;
    bool defined_ = false;
    std::vector<TCursor> cursors_;
};

// How a reference to a component of another form ("OtherForm.Button") finds
// that form: the forms layer installs a finder over its live forms. Without
// one, or when the form is not there, such a reference stays unset.
using TFindGlobalComponent = std::function<TComponent*(std::string_view Name)>;
void SetFindGlobalComponent(TFindGlobalComponent Finder);

// Reads Text (or all of Stream) into Root with a TReader.
void ReadFormText(TComponent* Root, std::string_view Text);
void ReadFormStream(TComponent* Root, TStream& Stream);
