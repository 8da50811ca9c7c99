/*
 * Builds the tree of a form from live components, where each component becomes a TFormObject
 * holding the properties that differ from their defaults, followed by its children.
 * WriteProperties walks the class's property table, then hands the instance to
 * DefineExtraProperties, which calls back into DefineProperty or DefineBinaryProperty. Those two
 * find their destination through defineOut_ and definePrefix_, which are set only for that call.
 * The typed Write calls append to the value list on top of values_, and WriteListBegin pushes a
 * nested list, so a WriteData callback can produce one value or one list.
 */
#include "platform/classes/core/FormWriter.h"

#include "platform/classes/core/Collection.h"
#include "platform/classes/core/FormPrinter.h"
#include "platform/classes/core/PropertyAccess.h"
#include "platform/rtl/Streams.h"

namespace {

// Sets a component flag for a scope, also when it is left by an exception.
class TWritingScope {
public:
    TWritingScope(TComponentState& State) : state_(State) { state_.Include(csWriting); }
    ~TWritingScope() { state_.Exclude(csWriting); }
    // Deleted so that no copy could clear csWriting early or a second time.
    TWritingScope(const TWritingScope&) = delete;
    TWritingScope& operator=(const TWritingScope&) = delete;

private:
    TComponentState& state_;
};

// Line is left at 0, so properties built by the writer carry no source line.
TFormProperty MakeProperty(std::string Name, TFormValue Value)
{
    TFormProperty Property;
    Property.Name = std::move(Name);
    Property.Value = std::move(Value);
    return Property;
}

} // namespace

TFormObject TWriter::WriteRootComponent(TComponent* Root)
{
    // Set before the walk so that ReferenceName can name the root and the components it owns by
    // their bare names.
    root_ = Root;
    return WriteComponent(Root);
}

TFormObject TWriter::WriteComponent(TComponent* Component)
{
    TFormObject Node;
    Node.Name = Component->Name();
    Node.ClassName = Component->ClassName();
    {
        // csWriting is on only while this component's own properties and extra data are written.
        // It is cleared again before the children are walked, and each child sets its own flag.
        TWritingScope Writing(Component->state_);
        WriteProperties(*Component, &Component->ClassType(), "", Node.Properties);
    }
    // Each child is written recursively and appended in the order GetChildren reports it, which
    // gives a depth-first tree.
    Component->GetChildren([&](TComponent* Child) { Node.Children.push_back(WriteComponent(Child)); }, root_);
    return Node;
}

void TWriter::WriteProperties(TPersistent& Instance, const TMetaClass* Class, const std::string& Prefix,
                              std::vector<TFormProperty>& Out)
{
    // A null Class skips the published properties but still runs DefineExtraProperties, so an
    // object without a metaclass can still write extra data.
    if (Class)
        for (const TPropInfo* Info : Class->Properties())
            if (Info->Writable() && Info->Stored(Instance))
                WriteProperty(Instance, *Info, Prefix, Out);
    // These route DefineProperty calls to this object's list. defineOut_ is reset to null
    // afterwards, so define calls made outside DefineExtraProperties are ignored.
    defineOut_ = &Out;
    definePrefix_ = Prefix;
    DefineExtraProperties(Instance, *this);
    defineOut_ = nullptr;
}

void TWriter::WriteProperty(TPersistent& Instance, const TPropInfo& Info, const std::string& Prefix,
                            std::vector<TFormProperty>& Out)
{
    // Each kind returns early for its empty value, so nothing is written for it: a zero float, an
    // empty string, an unnamed reference or an unassigned handler.
    TFormValue Value;
    switch (Info.Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
        if (!OrdinalValue(Instance, Info, Value))
            return;
        break;
    case tkFloat:
        Value.Kind = TFormValueKind::Float;
        Value.Float = Info.GetFloat(Instance);
        Value.FloatType = Info.FloatType;
        // A float is skipped whenever it is 0, whatever default the property declares.
        if (Value.Float == 0)
            return;
        break;
    case tkString:
        Value.Kind = TFormValueKind::String;
        Value.Text = Info.GetStr(Instance);
        if (Value.Text.empty())
            return;
        break;
    // Class-valued properties add their own entries, zero or more of them, instead of one value.
    case tkClass: WriteObject(Instance, Info, Prefix, Out); return;
    case tkComponent:
        Value.Kind = TFormValueKind::Ident;
        Value.Text = ReferenceName(Info.GetComponent(Instance));
        if (Value.Text.empty())
            return;
        break;
    case tkMethod:
        Value.Kind = TFormValueKind::Ident;
        // Writes the handler name the component recorded for this event. An event assigned without
        // a recorded name, or not assigned at all, is skipped.
        Value.Text = static_cast<TComponent&>(Instance).EventMethodName(Info.Name);
        if (!Info.IsMethodAssigned(Instance) || Value.Text.empty())
            return;
        break;
    }
    Out.push_back(MakeProperty(Prefix + Info.Name, std::move(Value)));
}

bool TWriter::OrdinalValue(const TPersistent& Instance, const TPropInfo& Info, TFormValue& Value) const
{
    const int64_t Ordinal = Info.GetOrd(Instance);
    // A value equal to the declared default writes nothing. With no default, every ordinal is
    // written, zero included.
    if (Info.Default && Ordinal == *Info.Default)
        return false;
    switch (Info.Kind) {
    case tkChar:
        Value.Kind = TFormValueKind::String;
        Value.Text = std::string(1, static_cast<char>(Ordinal));
        break;
    case tkEnumeration:
        Value.Kind = TFormValueKind::Ident;
        Value.Text = Info.EnumType->Identifier(static_cast<int32_t>(Ordinal));
        break;
    case tkSet:
        Value.Kind = TFormValueKind::Set;
        // Bit N set puts the enumeration's Nth identifier in the set. For example, Ordinal 5
        // (binary 101) gives the identifiers of values 0 and 2.
        for (int32_t Bit = 0; Bit < Info.EnumType->Count(); ++Bit)
            if (Ordinal & (int64_t{1} << Bit))
                Value.Elements.push_back(Info.EnumType->Identifier(Bit));
        break;
    default:
        // IntToIdent lets an integer be written by name. When it finds no name, the number itself
        // is written.
        if (Info.IntToIdent && Info.IntToIdent(Ordinal, Value.Text)) {
            Value.Kind = TFormValueKind::Ident;
            break;
        }
        Value.Kind = TFormValueKind::Integer;
        Value.Integer = Ordinal;
        break;
    }
    return true;
}

void TWriter::WriteObject(TPersistent& Instance, const TPropInfo& Info, const std::string& Prefix,
                          std::vector<TFormProperty>& Out)
{
    TPersistent* Object = Info.GetObject(Instance);
    if (!Object)
        return;
    // A collection is written as one property holding its items, and only when it has at least one
    // item.
    if (auto* Collection = dynamic_cast<TCollection*>(Object)) {
        if (Collection->Count() > 0)
            Out.push_back(MakeProperty(Prefix + Info.Name, CollectionValue(*Collection)));
        return;
    }
    // Any other object adds its own properties, flattened under the property name: Font plus Name
    // gives Font.Name. The class used is the run-time class for components and items, and the
    // declared class otherwise.
    WriteProperties(*Object, MetaClassOf(*Object, Info.ValueClass()), Prefix + Info.Name + ".", Out);
}

TFormValue TWriter::CollectionValue(TCollection& Collection)
{
    TFormValue Value;
    Value.Kind = TFormValueKind::Collection;
    for (int32_t I = 0; I < Collection.Count(); ++I) {
        TCollectionItem* Item = Collection.Items(I);
        TFormItem Written;
        // Item properties carry no prefix, and each item is read through its own class.
        WriteProperties(*Item, &Item->ClassType(), "", Written.Properties);
        Value.CollectionItems.push_back(std::move(Written));
    }
    return Value;
}

std::string TWriter::ReferenceName(const TComponent* Component) const
{
    // An empty name here means no reference, so WriteProperty drops the property.
    if (!Component || Component->Name().empty())
        return "";
    // The root and the components it owns are written by bare name. Anything else is written as
    // Owner.Name, so Edit1 owned by DataModule1 gives DataModule1.Edit1. The reference is dropped
    // when the owner is missing or unnamed.
    if (Component == root_ || Component->Owner() == root_)
        return Component->Name();
    const TComponent* Owner = Component->Owner();
    if (!Owner || Owner->Name().empty())
        return "";
    return Owner->Name() + "." + Component->Name();
}

void TWriter::DefineProperty(const std::string& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData)
{
    // Ignored outside a WriteProperties call, when the property reports no data, or when there is
    // no writer callback.
    if (!defineOut_ || !HasData || !WriteData)
        return;
    std::vector<TFormValue> Written;
    // values_ starts as a stack holding one list for WriteData to fill.
    values_.assign(1, &Written);
    WriteData(this);
    // Whole only when every list that was begun has been ended, leaving the stack at depth one,
    // and exactly one top-level value was written. Two WriteInteger calls, or a WriteListBegin
    // with no WriteListEnd, raise EWriteError, after values_ has been cleared.
    const bool Whole = values_.size() == 1 && Written.size() == 1;
    values_.clear();
    if (!Whole)
        throw EWriteError("The data of property " + Name + " is not one value");
    defineOut_->push_back(MakeProperty(definePrefix_ + Name, std::move(Written.front())));
}

void TWriter::DefineBinaryProperty(const std::string& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData)
{
    if (!defineOut_ || !HasData || !WriteData)
        return;
    // The callback writes raw bytes to an in-memory stream, and those bytes become the Text of the
    // Binary value.
    TStringStream Stream("");
    WriteData(&Stream);
    TFormValue Value;
    Value.Kind = TFormValueKind::Binary;
    Value.Text = Stream.DataString();
    defineOut_->push_back(MakeProperty(definePrefix_ + Name, std::move(Value)));
}

TFormValue& TWriter::Append(TFormValueKind Kind)
{
    // values_ is empty outside DefineProperty's WriteData, so any typed write made there raises
    // EWriteError.
    if (values_.empty())
        throw EWriteError("No property is being written");
    std::vector<TFormValue>& Into = *values_.back();
    // The Items pointer kept by WriteListBegin stays valid, because its parent list is not
    // appended to again until WriteListEnd pops that pointer.
    Into.emplace_back().Kind = Kind;
    return Into.back();
}

void TWriter::WriteInteger(int64_t Value)
{
    Append(TFormValueKind::Integer).Integer = Value;
}

void TWriter::WriteBoolean(bool Value)
{
    // Written as BooleanType identifiers: index 1 for true and 0 for false.
    WriteIdent(BooleanType().Identifier(Value ? 1 : 0));
}

void TWriter::WriteChar(char Value)
{
    WriteString(std::string(1, Value));
}

void TWriter::WriteFloat(long double Value, TFloatType Type)
{
    TFormValue& Written = Append(TFormValueKind::Float);
    Written.Float = Value;
    Written.FloatType = Type;
}

void TWriter::WriteString(const std::string& Value)
{
    Append(TFormValueKind::String).Text = Value;
}

void TWriter::WriteIdent(const std::string& Value)
{
    Append(TFormValueKind::Ident).Text = Value;
}

void TWriter::WriteListBegin()
{
    // The list value goes into the current list, and its Items receive the later writes until
    // WriteListEnd.
    values_.push_back(&Append(TFormValueKind::List).Items);
}

void TWriter::WriteListEnd()
{
    // The bottom list belongs to DefineProperty and is never popped here.
    if (values_.size() < 2)
        throw EWriteError("No list to end");
    values_.pop_back();
}

std::string WriteFormText(TComponent* Root)
{
    // A fresh TWriter for each call, so root_ and values_ start empty.
    return PrintFormText(TWriter().WriteRootComponent(Root));
}

void WriteFormStream(TComponent* Root, TStream& Stream)
{
    const std::string Text = WriteFormText(Root);
    // The text bytes are written without a terminator, and the size is narrowed to 32 bits.
    Stream.WriteBuffer(Text.data(), static_cast<int32_t>(Text.size()));
}
