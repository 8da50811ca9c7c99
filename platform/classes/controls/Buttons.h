// Buttons with pictures: bit buttons (push buttons with a glyph, and standard
// kinds such as OK and Cancel) and speed buttons (flat tool buttons that can
// stay down, alone or in groups).
#pragma once

#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/graphics/Bitmap.h"

#include <memory>
#include <utility>

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
const TEnumType& ButtonLayoutType();
// Which picture of a glyph strip shows.
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
using TNumGlyphs = int32_t;

namespace detail {

// A button's glyph strip: NumGlyphs pictures side by side, for the up,
// disabled, down and stay-down states; the bottom-left pixel's colour is
// transparent. A state without its own picture shows the up one, disabled
// embossed in highlight and shadow. Lays the glyph and a caption out in a
// rectangle and draws both.
class TButtonGlyph {
public:
    TButtonGlyph();

    TBitmap* Glyph() const { return glyph_.get(); }
    TNumGlyphs NumGlyphs() const { return numGlyphs_; }
    // 1 to 4.
    void SetNumGlyphs(TNumGlyphs Value);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout Value);
    // Pixels from the edge to the glyph; -1 centres glyph and caption.
    int32_t Margin() const { return margin_; }
    void SetMargin(int32_t Value);
    // Pixels between glyph and caption; -1 spreads them evenly.
    int32_t Spacing() const { return spacing_; }
    void SetSpacing(int32_t Value);

    // Draws the glyph (Picture, one image, while the glyph is empty) and
    // Caption in Client.
    void Draw(TCanvas* Canvas, RECT Client, const std::string& Caption, TButtonState State, TBitmap* Picture) const;

    // Any of the above changed.
    TNotifyEvent OnChange;

private:
    void Changed();
    // Where the glyph and the caption start.
    std::pair<POINT, POINT> Place(const RECT& Client, SIZE Glyph, SIZE Text) const;

    std::unique_ptr<TBitmap> glyph_;
    TNumGlyphs numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int32_t margin_ = -1;
    int32_t spacing_ = 4;
};

} // namespace detail

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
const TEnumType& BitBtnKindType();

// A push button with a glyph beside its caption. A Kind other than bkCustom
// gives the kind's caption, modal result, default or cancel role and glyph
// (the glyph as long as Glyph is empty); bkClose closes the form and bkHelp
// shows the help for the nearest HelpContext instead of clicking.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind Value);
    TBitmap* Glyph() const { return glyph_.Glyph(); }
    void SetGlyph(TBitmap* Value) { glyph_.Glyph()->Assign(Value); }
    TNumGlyphs NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs Value) { glyph_.SetNumGlyphs(Value); }
    TButtonLayout Layout() const { return glyph_.Layout(); }
    void SetLayout(TButtonLayout Value) { glyph_.SetLayout(Value); }
    int32_t Margin() const { return glyph_.Margin(); }
    void SetMargin(int32_t Value) { glyph_.SetMargin(Value); }
    int32_t Spacing() const { return glyph_.Spacing(); }
    void SetSpacing(int32_t Value) { glyph_.SetSpacing(Value); }

    void Click() override;

protected:
    void PaintFace(RECT Face) override;

private:
    bool IsCustomCaption() const;
    bool IsCustomGlyph() const { return !Glyph()->Empty(); }
    // The kind's glyph from the resources, made when first drawn.
    TBitmap* KindGlyph() const;

    TBitBtnKind kind_ = bkCustom;
    detail::TButtonGlyph glyph_;
    mutable std::unique_ptr<TBitmap> kindGlyph_;
};

// A tool button drawn in its parent, without the focus. With a GroupIndex it
// stays down when clicked: the buttons of one parent and group index go down
// one at a time; AllowAllUp lets the down one be clicked up again. Flat
// buttons show their edge only while the mouse is over them.
class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    int32_t GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int32_t Value);
    bool Down() const { return down_; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    TBitmap* Glyph() const { return glyph_.Glyph(); }
    void SetGlyph(TBitmap* Value) { glyph_.Glyph()->Assign(Value); }
    TNumGlyphs NumGlyphs() const { return glyph_.NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs Value) { glyph_.SetNumGlyphs(Value); }
    TButtonLayout Layout() const { return glyph_.Layout(); }
    void SetLayout(TButtonLayout Value) { glyph_.SetLayout(Value); }
    int32_t Margin() const { return glyph_.Margin(); }
    void SetMargin(int32_t Value) { glyph_.SetMargin(Value); }
    int32_t Spacing() const { return glyph_.Spacing(); }
    void SetSpacing(int32_t Value) { glyph_.SetSpacing(Value); }
    // Shown pushed: held by the mouse, or down.
    bool Pushed() const { return held_ || down_; }

    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void Loaded() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
    // Each other button of the parent with the same GroupIndex.
    template <typename Visit>
    void ForEachInGroup(Visit&& Each) const;
    void SetHeld(bool Value);

    int32_t groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    bool held_ = false;
    bool dragging_ = false;
    bool mouseInside_ = false;
    detail::TButtonGlyph glyph_;
};
