/*
 * Defines test classes whose metaclasses are built by TClassBuilder chains, each held in a
 * function-local static so it is built once on first use. TTestWidget publishes properties of many
 * kinds; TTestPanel lists attached widgets as children. Widgets also write extra data through
 * DefineProperties and append to LoadLog when loaded. RegisterTestClasses hands all metaclasses,
 * plus TImageList's, to the class registry.
 */
#include "tests/support/TestClasses.h"

#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/classes/graphics/ImageList.h"
#include "platform/rtl/Streams.h"

#include <algorithm>

// The names are in the order of TWidgetKind, so index 0 is wkPlain.
const TEnumType& WidgetKindType()
{
    static const TEnumType Type("TWidgetKind", {"wkPlain", "wkRaised", "wkSunken"});
    return Type;
}

const TEnumType& WidgetOptionType()
{
    // The names are in the order of TWidgetOption.
    static const TEnumType Type("TWidgetOption", {"woBold", "woWide", "woTall"});
    return Type;
}

// One log shared by all widgets; nothing here clears it, so entries build up unless a test clears
// them.
std::vector<std::string>& LoadLog()
{
    static std::vector<std::string> Log;
    return Log;
}

const TMetaClass& TTestFont::StaticClass()
{
    // Size's Default(8) matches size_'s initial value.
    static const TMetaClass Class = TClassBuilder<TTestFont>("TTestFont", nullptr)
                                        .String("Name", &TTestFont::Name, &TTestFont::SetName)
                                        .Integer("Size", &TTestFont::Size, &TTestFont::SetSize)
                                        .Default(8)
                                        .Build();
    return Class;
}

void TTestFont::Assign(TPersistent* Source)
{
    // Copies both fields from another TTestFont; any other source goes to the base Assign.
    if (auto* Other = dynamic_cast<TTestFont*>(Source)) {
        name_ = Other->name_;
        size_ = Other->size_;
        return;
    }
    TPersistent::Assign(Source);
}

const TMetaClass& TTestColumn::StaticClass()
{
    // The parent metaclass is TCollectionItem's, so columns have its published properties too.
    static const TMetaClass Class = TClassBuilder<TTestColumn>("TTestColumn", &TCollectionItem::StaticClass())
                                        .String("Caption", &TTestColumn::Caption, &TTestColumn::SetCaption)
                                        .Integer("Width", &TTestColumn::Width, &TTestColumn::SetWidth)
                                        .Default(50)
                                        .Build();
    return Class;
}

void TTestColumn::Assign(TPersistent* Source)
{
    if (auto* Other = dynamic_cast<TTestColumn*>(Source)) {
        caption_ = Other->caption_;
        width_ = Other->width_;
        return;
    }
    TCollectionItem::Assign(Source);
}

// The column collection is created for TTestColumn items with this widget passed to it; font,
// columns and items are owned through unique_ptr.
TTestWidget::TTestWidget(TComponent* AOwner)
    : TComponent(AOwner), font_(std::make_unique<TTestFont>()),
      columns_(std::make_unique<TCollection>(TTestColumn::StaticClass(), this)), items_(std::make_unique<TStringList>())
{
}

TTestWidget::~TTestWidget()
{
    // Detaches from the panel first, so its Children keeps no pointer to a destroyed widget.
    SetParentComponent(nullptr);
}

const TMetaClass& TTestWidget::StaticClass()
{
    // Every Default matches the field's initial value; the three floating-point properties have
    // none, and ChangeCount has a getter but no setter.
    static const TMetaClass Class = TClassBuilder<TTestWidget>("TTestWidget", &TComponent::StaticClass())
                                        .String("Caption", &TTestWidget::Caption, &TTestWidget::SetCaption)
                                        .Integer("Left", &TTestWidget::Left, &TTestWidget::SetLeft)
                                        .Integer("Width", &TTestWidget::Width, &TTestWidget::SetWidth)
                                        .Default(75)
                                        .Integer("Offset", &TTestWidget::Offset, &TTestWidget::SetOffset)
                                        .Default(0)
                                        .Integer("Big", &TTestWidget::Big, &TTestWidget::SetBig)
                                        .Default(0)
                                        .Integer("Serial", &TTestWidget::Serial, &TTestWidget::SetSerial)
                                        .Default(0)
                                        .Integer("Tint", &TTestWidget::Tint, &TTestWidget::SetTint)
                                        .Default(clWindow)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Boolean("Visible", &TTestWidget::Visible, &TTestWidget::SetVisible)
                                        .Default(true)
                                        .Enum("Kind", WidgetKindType(), &TTestWidget::Kind, &TTestWidget::SetKind)
                                        .Default(wkPlain)
                                        .Set("Options", WidgetOptionType(), &TTestWidget::Options,
                                             &TTestWidget::SetOptions)
                                        .Default(0)
                                        .Char("Letter", &TTestWidget::Letter, &TTestWidget::SetLetter)
                                        .Default('A')
                                        .Float("Scale", &TTestWidget::Scale, &TTestWidget::SetScale)
                                        .Float("Ratio", &TTestWidget::Ratio, &TTestWidget::SetRatio)
                                        .Float("Precise", &TTestWidget::Precise, &TTestWidget::SetPrecise)
                                        .Object("Font", &TTestWidget::Font)
                                        .Object("Columns", &TTestWidget::Columns)
                                        .Object("Items", &TTestWidget::Items)
                                        .Component("Buddy", &TTestWidget::Buddy, &TTestWidget::SetBuddy)
                                        .Event("OnClick", &TTestWidget::OnClick)
                                        .Integer("ChangeCount", &TTestWidget::ChangeCount, nullptr)
                                        .Build();
    return Class;
}

void TTestWidget::SetCaption(const std::string& Value)
{
    caption_ = Value;
    // Sets made while csLoading is on do not count, so loading a caption leaves CaptionChanges at
    // 0.
    if (!ComponentState().Contains(csLoading))
        ++CaptionChanges;
}

void TTestWidget::SetBuddy(TTestWidget* Value)
{
    buddy_ = Value;
    // Asks the buddy for a free notification, so Notification clears buddy_ when the buddy is
    // removed.
    if (Value)
        Value->FreeNotification(this);
}

void TTestWidget::SetParentComponent(TComponent* Value)
{
    // Leaves the old panel before joining a new one; a parent that is not a TTestPanel leaves
    // parent_ null, so HasParent is false.
    if (parent_)
        std::erase(parent_->Children, this);
    parent_ = dynamic_cast<TTestPanel*>(Value);
    if (parent_)
        parent_->Children.push_back(this);
}

TComponent* TTestWidget::GetParentComponent() const
{
    return parent_;
}

void TTestWidget::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    // The last argument, !Marks.empty(), tells the filer whether there is data to write.
    Filer->DefineProperty(
        "Marks", [this](TReader* Reader) { ReadMarks(Reader); }, [this](TWriter* Writer) { WriteMarks(Writer); },
        !Marks.empty());
    Filer->DefineBinaryProperty(
        "Blob",
        [this](TStream* Stream) {
            // Blob is resized to the stream's size and filled with that many bytes; an empty
            // stream leaves Blob empty.
            Blob.resize(static_cast<std::size_t>(Stream->Size()));
            Stream->ReadBuffer(Blob.data(), static_cast<int32_t>(Blob.size()));
        },
        [this](TStream* Stream) { Stream->WriteBuffer(Blob.data(), static_cast<int32_t>(Blob.size())); }, !Blob.empty());
}

void TTestWidget::ReadMarks(TReader* Reader)
{
    // Cleared first, so reading replaces any marks rather than adding to them.
    Marks.clear();
    Reader->ReadListBegin();
    // Integers are read until the list's end marker.
    while (!Reader->EndOfList())
        Marks.push_back(Reader->ReadInteger());
    Reader->ReadListEnd();
}

void TTestWidget::WriteMarks(TWriter* Writer)
{
    Writer->WriteListBegin();
    for (int32_t Mark : Marks)
        Writer->WriteInteger(Mark);
    Writer->WriteListEnd();
}

void TTestWidget::Loaded()
{
    // Runs after the base Loaded and records whether the buddy reference was resolved by then,
    // plus "Loaded <name>" in call order.
    TComponent::Loaded();
    LoadedSawBuddy = buddy_ != nullptr;
    LoadLog().push_back("Loaded " + Name());
}

void TTestWidget::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Only removals matter: a removed buddy or parent stops being referenced.
    if (Operation != opRemove)
        return;
    if (AComponent == buddy_)
        buddy_ = nullptr;
    if (AComponent == parent_)
        parent_ = nullptr;
}

const TMetaClass& TTestPanel::StaticClass()
{
    // Adds no properties of its own; all of TTestWidget's are inherited through the parent
    // metaclass.
    static const TMetaClass Class = TClassBuilder<TTestPanel>("TTestPanel", &TTestWidget::StaticClass()).Build();
    return Class;
}

void TTestPanel::GetChildren(const TGetChildProc& Proc, TComponent*)
{
    // Children are reported in the order they were attached.
    for (TTestWidget* Child : Children)
        Proc(Child);
}

void TTestPanel::Notification(TComponent* AComponent, TOperation Operation)
{
    TTestWidget::Notification(AComponent, Operation);
    // A removed component is also dropped from Children.
    if (Operation == opRemove)
        std::erase(Children, AComponent);
}

const TMetaClass& TTestForm::StaticClass()
{
    // Both methods are published by name; Other takes an int32_t where ButtonClick takes the
    // sender.
    static const TMetaClass Class = TClassBuilder<TTestForm>("TTestForm", &TComponent::StaticClass())
                                        .Handler("ButtonClick", &TTestForm::ButtonClick)
                                        .Handler("Other", &TTestForm::Other)
                                        .Build();
    return Class;
}

void RegisterTestClasses()
{
    // TImageList is registered with the test classes.
    RegisterClasses({&TTestWidget::StaticClass(), &TTestPanel::StaticClass(), &TTestForm::StaticClass(),
                     &TTestFont::StaticClass(), &TTestColumn::StaticClass(), &TImageList::StaticClass()});
}
