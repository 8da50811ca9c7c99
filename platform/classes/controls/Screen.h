// TScreen: the screen the program runs on (size and pixels per inch from the
// machine's settings), the screen cursor and the table of cursors, the
// program's forms and which of them (and which control) is active.
#pragma once

#include "platform/classes/controls/Control.h"

#include <map>
#include <vector>

class TCustomForm;
class TWinControl;
using HCURSOR = uint32_t;

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);

    int32_t Width() const;
    int32_t Height() const;
    int32_t PixelsPerInch() const;

    // The cursor shown over the program's windows; crDefault lets each
    // control show its own.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);
    // The cursor handle of a cursor number: the standard cursors are there
    // from the start, a program adds its own (Cursors[5] := LoadCursor(...)).
    // A number without a cursor gives the arrow.
    HCURSOR Cursors(TCursor Index) const;
    void SetCursors(TCursor Index, HCURSOR Handle);

    int32_t FormCount() const { return static_cast<int32_t>(forms_.size()); }
    TCustomForm* Forms(int32_t Index) const { return forms_.at(static_cast<std::size_t>(Index)); }
    // The form whose window is active, else null.
    TCustomForm* ActiveForm() const;
    // The control whose window has the focus, else null.
    TWinControl* ActiveControl() const;

    void AddForm(TCustomForm* Form) { forms_.push_back(Form); }
    void RemoveForm(TCustomForm* Form);

private:
    std::vector<TCustomForm*> forms_;
    std::map<TCursor, HCURSOR> cursors_;
    TCursor cursor_ = crDefault;
};
