// THeader: a row of captioned sections whose widths the user sets by dragging
// a section's right edge.
#pragma once

#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/controls/Form.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <vector>

using TSectionEvent = std::function<void(TObject* Sender, int32_t ASection, int32_t AWidth)>;

// Sections are captions (Sections) with a width each (SectionWidth, 50 for a
// new one); the last section's cell runs to the right end. With AllowResize,
// dragging within 2 pixels of a section's right edge sizes it: OnSizing while
// the mouse moves, OnSized when the button is let go. BorderStyle bsSingle
// draws a black frame around it.
class THeader : public TCustomControl {
public:
    explicit THeader(TComponent* AOwner);
    ~THeader() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TStrings* Sections() const { return sections_.get(); }
    virtual void SetSections(TStrings* Value) { sections_->Assign(Value); }
    // 0 for an index without a section; setting one is ignored.
    int32_t SectionWidth(int32_t Index) const;
    void SetSectionWidth(int32_t Index, int32_t Width);
    bool AllowResize() const { return allowResize_; }
    void SetAllowResize(bool Value) { allowResize_ = Value; }
    // bsNone or bsSingle.
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value);

    // The section whose right edge is within reach of X, -1 for none.
    int32_t SectionEdgeAt(int32_t X) const;

    TSectionEvent OnSizing;
    TSectionEvent OnSized;

protected:
    void DefineProperties(TFiler* Filer) override;
    // A section's width follows the mouse; then it was let go.
    virtual void Sizing(int32_t ASection, int32_t AWidth);
    virtual void Sized(int32_t ASection, int32_t AWidth);
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    // One cell: highlight lines along its top and left, shadow lines along
    // its bottom and right, the caption 3 pixels in.
    void PaintCell(const RECT& Cell, const std::string& Caption);

private:
    int32_t Inset() const { return borderStyle_ == bsSingle ? 1 : 0; }
    int32_t SectionLeft(int32_t Index) const;

    std::unique_ptr<TStringList> sections_;
    std::vector<int32_t> widths_;
    bool allowResize_ = true;
    TFormBorderStyle borderStyle_ = bsSingle;
    int32_t sizing_ = -1; // the section being dragged
};
