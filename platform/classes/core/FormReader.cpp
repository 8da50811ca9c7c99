/*
 * Applies a parsed form tree to live components. ReadRootComponent parses the whole text first.
 * ReadRoot then sets the root's properties and reads each child, which ComponentFor either creates
 * or finds among the inherited ones. Component references are queued and resolved once every
 * component exists, and Loaded runs in read order. Property names are looked up in metaclass info,
 * following dotted paths through class-typed subobjects, and names not found there are offered to
 * DefineExtraProperties, whose callbacks read values through a stack of cursors. Any exception
 * during reading is reported with the line last recorded in line_, and Rollback undoes what was
 * created.
 */
#include "platform/classes/core/FormReader.h"

#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/Collection.h"
#include "platform/classes/core/FormParser.h"
#include "platform/classes/core/PropertyAccess.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/UpdateScope.h"

#include <cmath>
#include <limits>

namespace {

const char* InvalidValue = "Invalid property value";

TFindGlobalComponent& GlobalFinder()
{
    // A function-local static, so the finder exists on first use whatever the order of static
    // initialization.
    static TFindGlobalComponent Finder;
    return Finder;
}

bool IsClassOf(const TComponent& Root, std::string_view ClassName)
{
    // Walks the class and all its ancestors, so the file's class may name the root's own class or
    // any ancestor of it.
    for (const TMetaClass* Class = &Root.ClassType(); Class; Class = Class->Parent())
        if (SameText(Class->Name(), ClassName))
            return true;
    return false;
}

// A float of the property's precision, or an error for one out of its range.
long double FitFloat(long double Value, TFloatType Type, int32_t Line)
{
    // The value is narrowed to the property's precision, and a result that is not finite is
    // refused; ftExtended keeps the parsed value unchanged.
    long double Narrowed = Value;
    if (Type == ftSingle)
        Narrowed = static_cast<float>(Value);
    else if (Type == ftDouble)
        Narrowed = static_cast<double>(Value);
    if (!std::isfinite(Narrowed))
        FormError(Line, "Floating point value out of range");
    return Narrowed;
}

long double FloatOf(const TFormValue& Value)
{
    // Integers are accepted where a float is wanted, so 40 reads as 40.0.
    if (Value.Kind == TFormValueKind::Integer)
        return static_cast<long double>(Value.Integer);
    if (Value.Kind != TFormValueKind::Float)
        FormError(Value.Line, InvalidValue);
    return Value.Float;
}

} // namespace

void TReader::ReadRootComponent(TComponent* Root)
{
    // Parsing finishes before root_ is set or any component is touched, so a syntax error leaves
    // Root unchanged.
    const TFormObject Tree = ParseFormText(text_);
    root_ = Root;
    // The guard runs Rollback on any exception that leaves this function, EReadError included, and
    // is dismissed only after a complete read.
    DismissableScopeGuard rollback([this] { Rollback(); });
    try {
        ReadRoot(Tree);
    } catch (const EReadError&) {
        throw;
    } catch (const Exception& E) {
        // Other exceptions, such as from property setters, are reported through FormError at
        // line_, the line of the last property or node reached.
        FormError(line_, E.Message());
    }
    rollback.Dismiss();
}

void TReader::ReadRoot(const TFormObject& Tree)
{
    line_ = Tree.Line;
    if (!IsClassOf(*root_, Tree.ClassName))
        FormError(Tree.Line, "The form is of class " + Tree.ClassName + ", not " + root_->ClassName());
    BeginLoading(root_);
    root_->SetName(Tree.Name);
    ReadProperties(*root_, Tree.Properties);
    // csReading is cleared once the root's own properties are set and before its children are
    // read; csLoading is left set here.
    root_->state_.Exclude(csReading);
    for (const TFormObject& Child : Tree.Children)
        ReadComponent(Child, root_);
    // Fixups run after every component exists, so a reference may name one declared later; Loaded
    // then follows the order of loaded_, root first.
    FixupReferences();
    for (TComponent* Component : loaded_)
        Component->Loaded();
}

void TReader::ReadComponent(const TFormObject& Node, TComponent* Parent)
{
    line_ = Node.Line;
    TComponent* Component = ComponentFor(Node);
    BeginLoading(Component);
    Component->SetName(Node.Name);
    Component->SetParentComponent(Parent);
    ReadProperties(*Component, Node.Properties);
    Component->state_.Exclude(csReading);
    for (const TFormObject& Child : Node.Children)
        ReadComponent(Child, Component);
}

TComponent* TReader::ComponentFor(const TFormObject& Node)
{
    if (Node.Inherited) {
        // An inherited node must name a component the root already finds, of a matching class;
        // nothing is created, so Rollback only clears its flags.
        TComponent* Existing = root_->FindComponent(Node.Name);
        if (!Existing || !IsClassOf(*Existing, Node.ClassName))
            FormError(Node.Line, "Inherited component " + Node.Name + ": " + Node.ClassName + " not found");
        return Existing;
    }
    const TMetaClass* Class = GetClass(Node.ClassName);
    if (!Class)
        FormError(Node.Line, "Class " + Node.ClassName + " not found");
    if (!Class->InheritsFrom(TComponent::StaticClass()) || !Class->CanCreate())
        FormError(Node.Line, "Class " + Node.ClassName + " is not a component class");
    // Recorded in created_ and createdSet_ so Rollback can delete it if the read fails later.
    auto* Component = static_cast<TComponent*>(Class->CreateInstance(root_));
    created_.push_back(Component);
    createdSet_.insert(Component);
    return Component;
}

void TReader::BeginLoading(TComponent* Component)
{
    Component->state_.Include(csLoading);
    Component->state_.Include(csReading);
    // A component reached again is not added a second time, so Loaded runs once for each.
    if (loadedSet_.insert(Component).second)
        loaded_.push_back(Component);
}

void TReader::ReadProperties(TPersistent& Instance, const std::vector<TFormProperty>& Properties)
{
    for (const TFormProperty& Property : Properties) {
        // line_ tracks each property, so an exception from its setter reports that property's
        // line.
        line_ = Property.Line;
        ReadProperty(Instance, Property);
    }
}

void TReader::ReadProperty(TPersistent& Instance, const TFormProperty& Property)
{
    TPersistent* Target = &Instance;
    const TMetaClass* Class = MetaClassOf(Instance);
    std::string_view Path = Property.Name;
    // Each dotted step must be a class-typed property holding an object: for Font.Name, Font is
    // fetched from Target and its metaclass is used to look up Name, which is what Path holds
    // after the loop.
    for (std::size_t Dot; (Dot = Path.find('.')) != std::string_view::npos; Path.remove_prefix(Dot + 1)) {
        const TPropInfo* Info = Class ? Class->FindProperty(Path.substr(0, Dot)) : nullptr;
        TPersistent* Inner = Info && Info->Kind == tkClass ? Info->GetObject(*Target) : nullptr;
        if (!Inner)
            FormError(Property.Line, "Property " + Property.Name + " does not exist");
        Class = MetaClassOf(*Inner, Info->ValueClass());
        Target = Inner;
    }
    // A last name that the class does not publish is offered to the instance's extra properties.
    if (const TPropInfo* Info = Class ? Class->FindProperty(Path) : nullptr)
        ReadValue(*Target, *Info, Property.Value);
    else
        ReadDefined(*Target, std::string(Path), Property);
}

void TReader::ReadDefined(TPersistent& Instance, const std::string& Name, const TFormProperty& Property)
{
    // The name is offered for the length of DefineExtraProperties; once defined_ is set, later
    // definitions of the same name are ignored.
    defining_ = &Property;
    definingName_ = Name;
    defined_ = false;
    DefineExtraProperties(Instance, *this);
    defining_ = nullptr;
    if (!defined_)
        FormError(Property.Line, "Property " + Property.Name + " does not exist");
}

void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc&, bool)
{
    if (!defining_ || defined_ || !ReadData || !SameText(Name, definingName_))
        return;
    defined_ = true;
    // A single cursor over just this property's value: CheckAllRead then requires that exactly
    // that value was taken and that every list opened was ended.
    cursors_.assign(1, TCursor{&defining_->Value, 1, 0});
    ReadData(this);
    CheckAllRead(*defining_);
}

void TReader::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc&, bool)
{
    if (!defining_ || defined_ || !ReadData || !SameText(Name, definingName_))
        return;
    defined_ = true;
    // A binary property needs a {...} value, and ReadData gets a stream over its bytes.
    if (defining_->Value.Kind != TFormValueKind::Binary)
        FormError(defining_->Value.Line, InvalidValue);
    TStringStream Stream(defining_->Value.Text);
    ReadData(&Stream);
}

void TReader::ReadValue(TPersistent& Instance, const TPropInfo& Info, const TFormValue& Value)
{
    if (!Info.Writable())
        FormError(Value.Line, "Property " + Info.Name + " is read-only");
    switch (Info.Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    // Sets, enumerations, chars and integers all go through ReadOrdinal and its range check.
    case tkSet: ReadOrdinal(Instance, Info, Value); return;
    case tkFloat: Info.SetFloat(Instance, FitFloat(FloatOf(Value), Info.FloatType, Value.Line)); return;
    case tkString:
        if (Value.Kind != TFormValueKind::String)
            FormError(Value.Line, InvalidValue);
        Info.SetStr(Instance, Value.Text);
        return;
    case tkClass: ReadObject(Instance, Info, Value); return;
    case tkComponent:
        if (Value.Kind != TFormValueKind::Ident)
            FormError(Value.Line, InvalidValue);
        // nil clears the reference at once; any other name waits for FixupReferences.
        if (SameText(Value.Text, "nil"))
            Info.SetComponent(Instance, nullptr);
        else
            fixups_.push_back({&Instance, &Info, Value.Text, Value.Line});
        return;
    case tkMethod: ReadMethod(Instance, Info, Value); return;
    }
}

void TReader::ReadOrdinal(TPersistent& Instance, const TPropInfo& Info, const TFormValue& Value)
{
    int64_t Ordinal = 0;
    if (Info.Kind == tkSet) {
        if (Value.Kind != TFormValueKind::Set)
            FormError(Value.Line, InvalidValue);
        for (const std::string& Element : Value.Elements) {
            const int32_t Bit = Info.EnumType->ValueOf(Element);
            if (Bit < 0)
                FormError(Value.Line, "Invalid set element " + Element);
            // Each element sets the bit at its ordinal: [woBold, woWide] with ordinals 0 and 2
            // gives 1 | 4 = 5.
            Ordinal |= int64_t{1} << Bit;
        }
    } else if (Info.Kind == tkEnumeration) {
        if (Value.Kind != TFormValueKind::Ident || (Ordinal = Info.EnumType->ValueOf(Value.Text)) < 0)
            FormError(Value.Line, InvalidValue);
    } else if (Info.Kind == tkChar && Value.Kind == TFormValueKind::String) {
        if (Value.Text.size() != 1)
            FormError(Value.Line, InvalidValue);
        // A char may be given as a one-byte string, stored as its unsigned byte, so #200 gives
        // 200.
        Ordinal = static_cast<unsigned char>(Value.Text[0]);
    } else if (Value.Kind == TFormValueKind::Ident) {
        // An identifier for any other ordinal property needs the property's IdentToInt, and fails
        // if it has none.
        if (!Info.IdentToInt || !Info.IdentToInt(Value.Text, Ordinal))
            FormError(Value.Line, InvalidValue);
    } else {
        if (Value.Kind != TFormValueKind::Integer)
            FormError(Value.Line, InvalidValue);
        Ordinal = Value.Integer;
    }
    // The range check applies to every kind, set masks included.
    if (Ordinal < Info.MinValue || Ordinal > Info.MaxValue)
        FormError(Value.Line, "Value out of range for " + Info.Name);
    Info.SetOrd(Instance, Ordinal);
}

void TReader::ReadObject(TPersistent& Instance, const TPropInfo& Info, const TFormValue& Value)
{
    // Only collection-typed class properties can be read from text; any other object or value kind
    // is an error.
    auto* Collection = dynamic_cast<TCollection*>(Info.GetObject(Instance));
    if (!Collection || Value.Kind != TFormValueKind::Collection)
        FormError(Value.Line, InvalidValue);
    ReadCollection(*Collection, Value);
}

void TReader::ReadCollection(TCollection& Collection, const TFormValue& Value)
{
    // The items go; so must references waiting to be set on them.
    std::erase_if(fixups_, [&](const TFixup& Fixup) {
        auto* Item = dynamic_cast<TCollectionItem*>(Fixup.Instance);
        return Item && Item->Collection() == &Collection;
    });
    TUpdateScope update(Collection);
    // The text replaces the collection's items rather than adding to them.
    Collection.Clear();
    for (const TFormItem& Item : Value.CollectionItems) {
        line_ = Item.Line;
        ReadProperties(*Collection.Add(), Item.Properties);
    }
}

void TReader::ReadMethod(TPersistent& Instance, const TPropInfo& Info, const TFormValue& Value)
{
    if (Value.Kind != TFormValueKind::Ident)
        FormError(Value.Line, InvalidValue);
    auto& Component = static_cast<TComponent&>(Instance);
    if (SameText(Value.Text, "nil")) {
        // nil clears the event, with an empty value and an empty handler name.
        SetMethodProp(Component, Info, std::any(), "");
        return;
    }
    // Handlers are looked up by name on the root's class and bound to the root, whatever component
    // holds the event.
    const THandlerInfo* Handler = root_->ClassType().FindHandler(Value.Text);
    if (!Handler)
        FormError(Value.Line, "Method " + Value.Text + " not found");
    if (!SetMethodProp(Component, Info, Handler->Bind(*root_), Handler->Name))
        FormError(Value.Line, "Method " + Value.Text + " does not fit the event " + Info.Name);
}

void TReader::FixupReferences()
{
    for (const TFixup& Fixup : fixups_) {
        line_ = Fixup.Line;
        TComponent* Target = FindReference(Fixup.Name);
        if (!Target) {
            // A component of another form that is not loaded: left unset.
            if (Fixup.Name.find('.') != std::string::npos)
                continue;
            FormError(Fixup.Line, "Component " + Fixup.Name + " not found");
        }
        // SetComponent returns false when the target is not of the property's ValueClass.
        if (!Fixup.Info->SetComponent(*Fixup.Instance, Target))
            FormError(Fixup.Line, "Component " + Fixup.Name + " is not a " + Fixup.Info->ValueClass()->Name());
    }
    fixups_.clear();
}

TComponent* TReader::FindReference(const std::string& Name) const
{
    const std::size_t Dot = Name.find('.');
    if (Dot == std::string::npos)
        return SameText(Name, root_->Name()) ? root_ : root_->FindComponent(Name);
    const std::string_view FormName = std::string_view(Name).substr(0, Dot);
    // For "OtherForm.Button", the form part resolves to the root if it names the root, otherwise
    // to whatever the installed finder returns, and to null with no finder.
    const TComponent* Form = SameText(FormName, root_->Name()) ? root_
        : GlobalFinder()                                       ? GlobalFinder()(FormName)
                                                               : nullptr;
    return Form ? Form->FindComponent(std::string_view(Name).substr(Dot + 1)) : nullptr;
}

void SetFindGlobalComponent(TFindGlobalComponent Finder)
{
    GlobalFinder() = std::move(Finder);
}

void TReader::Rollback()
{
    // Components that existed before the read only lose their flags; created ones are deleted in
    // reverse order of creation.
    for (TComponent* Component : loaded_)
        if (!createdSet_.contains(Component)) {
            Component->state_.Exclude(csLoading);
            Component->state_.Exclude(csReading);
        }
    for (auto Component = created_.rbegin(); Component != created_.rend(); ++Component)
        delete *Component;
    created_.clear();
    createdSet_.clear();
    loaded_.clear();
    loadedSet_.clear();
    fixups_.clear();
}

const TFormValue& TReader::Peek() const
{
    // Fails with "More data expected" when there is no cursor or the current one is used up.
    if (cursors_.empty() || cursors_.back().Index >= cursors_.back().Count)
        FormError(line_, "More data expected");
    const TCursor& Cursor = cursors_.back();
    return Cursor.Values[Cursor.Index];
}

const TFormValue& TReader::Take(TFormValueKind Kind)
{
    const TFormValue& Value = Peek();
    if (Value.Kind != Kind)
        FormError(Value.Line, InvalidValue);
    ++cursors_.back().Index;
    return Value;
}

TFormValueKind TReader::NextValue() const
{
    return Peek().Kind;
}

int32_t TReader::ReadInteger()
{
    // The value is kept before ReadInt64 advances, so a range error reports its line.
    const TFormValue& Value = Peek();
    const int64_t Wide = ReadInt64();
    if (Wide < std::numeric_limits<int32_t>::min() || Wide > std::numeric_limits<int32_t>::max())
        FormError(Value.Line, "Integer out of range");
    return static_cast<int32_t>(Wide);
}

int64_t TReader::ReadInt64()
{
    return Take(TFormValueKind::Integer).Integer;
}

bool TReader::ReadBoolean()
{
    const TFormValue& Value = Take(TFormValueKind::Ident);
    const int32_t Truth = BooleanType().ValueOf(Value.Text);
    if (Truth < 0)
        FormError(Value.Line, InvalidValue);
    // Only ordinal 1 of BooleanType reads as true; any other known identifier reads as false.
    return Truth == 1;
}

char TReader::ReadChar()
{
    const TFormValue& Value = Take(TFormValueKind::String);
    if (Value.Text.size() != 1)
        FormError(Value.Line, InvalidValue);
    return Value.Text[0];
}

long double TReader::ReadFloat()
{
    // The index moves only after FloatOf accepts the value, and an integer also counts.
    const long double Value = FloatOf(Peek());
    ++cursors_.back().Index;
    return Value;
}

std::string TReader::ReadString()
{
    return Take(TFormValueKind::String).Text;
}

std::string TReader::ReadIdent()
{
    return Take(TFormValueKind::Ident).Text;
}

void TReader::ReadListBegin()
{
    const TFormValue& List = Take(TFormValueKind::List);
    // The outer cursor has already moved past the list, and the new cursor walks its items.
    cursors_.push_back({List.Items.data(), List.Items.size(), 0});
}

bool TReader::EndOfList() const
{
    // The bottom cursor holds the property's own value, not a list, so with fewer than two cursors
    // there is no list and this reports true.
    return cursors_.size() < 2 || cursors_.back().Index >= cursors_.back().Count;
}

void TReader::ReadListEnd()
{
    if (cursors_.size() < 2)
        FormError(line_, "No list to end");
    if (!EndOfList())
        FormError(line_, "End of list expected");
    cursors_.pop_back();
}

void TReader::CheckAllRead(const TFormProperty& Property)
{
    // Exactly one cursor left means every list was ended; Index 1 means the property's value was
    // taken.
    if (cursors_.size() != 1 || cursors_.back().Index != 1)
        FormError(Property.Line, "Property " + Property.Name + " was not read completely");
    cursors_.clear();
}

void ReadFormText(TComponent* Root, std::string_view Text)
{
    TReader(Text).ReadRootComponent(Root);
}

void ReadFormStream(TComponent* Root, TStream& Stream)
{
    // Copies the stream into a string stream and reads that as text.
    TStringStream Text("");
    Text.CopyFrom(&Stream, 0);
    ReadFormText(Root, Text.DataString());
}
