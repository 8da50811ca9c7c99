// The about box: the program's icon, name, version, copyright and rights
// lines, and three links (the maker's web site and two mail addresses) that
// open with the shell. The main window creates it through the application
// for each showing, sets Version's caption to "V. " + ProgramVersion, shows
// it modally and releases it, also when showing fails.
#pragma once

#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/StdCtrls.h"

class TAboutBox : public TForm {
public:
    explicit TAboutBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TPanel* Panel1 = nullptr;
    TImage* ProgramIcon = nullptr;
    TLabel* ProductName = nullptr;
    TLabel* Version = nullptr;
    TLabel* Copyright = nullptr;
    TLabel* Comments = nullptr;
    TEdit* WWWSite = nullptr;
    TEdit* Email1 = nullptr;
    TEdit* Email2 = nullptr;
    TButton* OKButton = nullptr;

    void FormCreate(TObject* Sender);
    // The web link. A double click starts with a click, so the links open
    // on clicks alone: a double click opens them once.
    void WWWSiteClick(TObject* Sender);
    // Either mail link: a new message to it.
    void Email1Click(TObject* Sender);
    void OKButtonClick(TObject* Sender);

private:
    void FindComponents();
    // Each label and link as wide as the panel less 10, then fitted to
    // its text again.
    void FitTexts();
};

extern TAboutBox* AboutBox;
