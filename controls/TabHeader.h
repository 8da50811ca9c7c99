// What the headers of the tab-column boxes share: a header bound to a box sits
// right above it, its sections show the box's columns, and sizing a section
// (dragging its edge, sizing the header, scaling the box's font) sets the
// column widths.
#pragma once

#include "controls/RHTabBox.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/Header.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/graphics/GraphicsTypes.h"

#include <vector>

namespace detail {

// A header over a box of class TBox (TrhTabListBox or TrhTabComboBox).
template <class TBox>
class TTabHeader : public THeader {
public:
    // No border.
    explicit TTabHeader(TComponent* AOwner);
    ~TTabHeader() override;

    TBox* ListBox() const { return box_; }
    // Outside loading, a new box takes the header to just above it at its
    // width, gives a header without sections one per column ("1", "2", ...)
    // and sizes the sections from the columns. From then on a change of the
    // box's font hands the section widths to the columns again.
    void SetListBox(TBox* Value);
    // Assigns the captions, then sizes the sections from the columns.
    void SetSections(TStrings* Value) override;
    // The sections keep their shares of a new width (also when a form
    // scales the header while loading, not while reading it). Outside
    // loading, the bound box follows: just below the header, at its width;
    // then the section widths go to the columns.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    // Every section but the last takes its column's pixel width (10 for a
    // column of width 0); the last runs to the right end anyway.
    void SectionsFromColumns();
    // The section widths become the column widths in the box's own unit:
    // each column that another follows ends as near to where its section
    // ends as the unit allows.
    void ApplySectionWidths();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Sized(int32_t ASection, int32_t AWidth) override;
    // The cells in the header's colour; the last one, and one that ends
    // within a pixel of the right end, runs to the right end.
    void Paint() override;

private:
    // Runs Change with the section widths kept from the columns.
    template <class F>
    void WithoutWriteBack(F Change);
    bool Loading() const;
    std::vector<int32_t> SectionWidths() const;
    void KeepSectionShares(int32_t OldWidth);
    void FollowFontsOf(TBox* Box);

    TBox* box_ = nullptr;
    bool writeBack_ = true;
    // The section widths that the shares are taken from, at the header's
    // width then, and the widths last scaled from them: widths set since
    // then (a dragged edge, the columns) give new shares.
    std::vector<int32_t> shareWidths_;
    int32_t shareOfWidth_ = 0;
    std::vector<int32_t> scaledWidths_;
};

} // namespace detail

// The published properties of a tab-column header class T: ListBox, Color
// (clBtnFace), BorderStyle (bsNone) and About.
template <class T>
TClassBuilder<T> TabHeaderClass(const char* Name)
{
    TClassBuilder<T> Builder(Name, &THeader::StaticClass());
    Builder.Component("ListBox", &T::ListBox, &T::SetListBox)
        .Integer("Color", &T::Color, &T::SetColor)
        .Idents(ColorToIdent, IdentToColor)
        .Default(clBtnFace)
        .Enum("BorderStyle", BorderStyleType(), &T::BorderStyle, &T::SetBorderStyle)
        .Default(bsNone)
        .Float("About", &T::About, &T::SetAbout)
        .Stored(false);
    return Builder;
}
