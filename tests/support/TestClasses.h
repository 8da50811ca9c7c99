// Small classes that exercise every kind of published property, a collection,
// nested components, references, events, extra data and loading order.
#pragma once

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/Filer.h"
#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/rtl/StringList.h"

#include <string>
#include <vector>

// Values 0, 1, 2 follow the order of the names in WidgetKindType.
enum TWidgetKind { wkPlain, wkRaised, wkSunken };
// The order must match the names in WidgetOptionType.
enum TWidgetOption { woBold, woWide, woTall };

const TEnumType& WidgetKindType();
const TEnumType& WidgetOptionType();

// What loading did, in order, across all test objects.
std::vector<std::string>& LoadLog();

// A persistent object with published Name and Size, owned by a widget through font_.
class TTestFont : public TPersistent {
public:
    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TTestFont"; }
    void Assign(TPersistent* Source) override;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& Value) { name_ = Value; }
    int32_t Size() const { return size_; }
    void SetSize(int32_t Value) { size_ = Value; }

private:
    std::string name_;
    // 8 matches Size's Default in StaticClass.
    int32_t size_ = 8;
};

// A collection item with published Caption and Width; the base constructors are inherited.
class TTestColumn : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void Assign(TPersistent* Source) override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value)
    {
        caption_ = Value;
        // Each setter calls Changed(false) after storing the new value.
        Changed(false);
    }
    int16_t Width() const { return width_; }
    void SetWidth(int16_t Value)
    {
        width_ = Value;
        Changed(false);
    }

private:
    std::string caption_;
    // 50 matches Width's Default in StaticClass.
    int16_t width_ = 50;
};

// Declared ahead because TTestWidget keeps a TTestPanel pointer while TTestPanel derives from
// TTestWidget.
class TTestPanel;

class TTestWidget : public TComponent {
public:
    explicit TTestWidget(TComponent* AOwner);
    ~TTestWidget() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& Caption() const { return caption_; }
    // Outside loading a caption change counts as a user-visible change.
    void SetCaption(const std::string& Value);
    int32_t Left() const { return left_; }
    void SetLeft(int32_t Value) { left_ = Value; }
    // Width is uint16_t, Offset int8_t, Big int64_t and Serial uint32_t, all published as Integer,
    // so each has its own range from 0 to 65535 up to the full 64 bits.
    uint16_t Width() const { return width_; }
    void SetWidth(uint16_t Value) { width_ = Value; }
    int8_t Offset() const { return offset_; }
    void SetOffset(int8_t Value) { offset_ = Value; }
    int64_t Big() const { return big_; }
    void SetBig(int64_t Value) { big_ = Value; }
    uint32_t Serial() const { return serial_; }
    void SetSerial(uint32_t Value) { serial_ = Value; }
    TColor Tint() const { return tint_; }
    void SetTint(TColor Value) { tint_ = Value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value) { visible_ = Value; }
    TWidgetKind Kind() const { return kind_; }
    void SetKind(TWidgetKind Value) { kind_ = Value; }
    // Options is published as a set of TWidgetOption, stored in one byte.
    uint8_t Options() const { return options_; }
    void SetOptions(uint8_t Value) { options_ = Value; }
    char Letter() const { return letter_; }
    void SetLetter(char Value) { letter_ = Value; }
    float Scale() const { return scale_; }
    void SetScale(float Value) { scale_ = Value; }
    double Ratio() const { return ratio_; }
    void SetRatio(double Value) { ratio_ = Value; }
    long double Precise() const { return precise_; }
    void SetPrecise(long double Value) { precise_ = Value; }
    TTestFont* Font() const { return font_.get(); }
    TCollection* Columns() const { return columns_.get(); }
    TStrings* Items() const { return items_.get(); }
    TTestWidget* Buddy() const { return buddy_; }
    void SetBuddy(TTestWidget* Value);
    void SetParentComponent(TComponent* Value) override;
    // True only when SetParentComponent was given a TTestPanel.
    bool HasParent() const override { return parent_ != nullptr; }
    TComponent* GetParentComponent() const override;
    // Written as extra data: "Marks", a list of integers, and "Blob", binary.
    std::vector<int32_t> Marks;
    std::string Blob;

    TNotifyEvent OnClick;
    // Counted by SetCaption outside loading; ChangeCount publishes it read-only.
    int32_t CaptionChanges = 0;
    int32_t ChangeCount() const { return CaptionChanges; }
    // Set by Loaded to whether buddy_ was non-null at that moment.
    bool LoadedSawBuddy = false;

    void DefineProperties(TFiler* Filer) override;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ReadMarks(TReader* Reader);
    void WriteMarks(TWriter* Writer);

    std::string caption_;
    int32_t left_ = 0;
    uint16_t width_ = 75;
    int8_t offset_ = 0;
    int64_t big_ = 0;
    uint32_t serial_ = 0;
    // clWindow matches Tint's Default in StaticClass.
    TColor tint_ = clWindow;
    bool visible_ = true;
    TWidgetKind kind_ = wkPlain;
    uint8_t options_ = 0;
    char letter_ = 'A';
    float scale_ = 0;
    double ratio_ = 0;
    long double precise_ = 0;
    // The three owned objects are handed out as raw pointers by Font, Columns and Items.
    std::unique_ptr<TTestFont> font_;
    std::unique_ptr<TCollection> columns_;
    std::unique_ptr<TStringList> items_;
    // Not owned; cleared by Notification when the buddy is removed.
    TTestWidget* buddy_ = nullptr;
    // Set only through SetParentComponent and cleared by Notification.
    TTestPanel* parent_ = nullptr;
};

// A widget that holds other components as its children in form files.
class TTestPanel : public TTestWidget {
public:
    using TTestWidget::TTestWidget;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    // Not owned; kept by each child's SetParentComponent and the panel's Notification, in attach
    // order.
    std::vector<TTestWidget*> Children;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
};

// A form root with handler methods.
class TTestForm : public TComponent {
public:
    using TComponent::TComponent;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Records each sender in the order of the clicks.
    void ButtonClick(TObject* Sender) { Clicks.push_back(Sender); }
    // Does nothing; published alongside ButtonClick.
    void Other(int32_t) {}
    std::vector<TObject*> Clicks;
};

// Registers the classes above (once).
void RegisterTestClasses();
