/*
 * Builds the about box form. On creation it binds the stored controls to their fields, loads the
 * program's icon resource into the image, sets the fixed texts, fits labels and links to the panel
 * and gives the links a hand cursor. Clicking a link hands its text to the shell, mail links with
 * a "mailto:" prefix, and the OK button closes the modal form with mrOk.
 */
#include "player/Abtvln.h"

#include "cdcommon/Globalv.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/Streams.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/user/Shell.h"

namespace {

constexpr const char* kProductName = "Velmorin32";
constexpr const char* kCopyright = "Copyright \xA9 1996-1998 Quenmark Software";
constexpr const char* kRights = "All rights reserved. Do not copy or distribute without permission.";

// The program's icon resource as an icon picture; none when the program
// has no icon.
void LoadProgramIcon(TPicture& Picture)
{
    const HRSRC Resource = FindResourceA(HInstance, "MAINICON", RT_ICON);
    if (!Resource)
        return;
    TMemoryStream Stream;
    // The resource bytes are copied into a memory stream, which is rewound so the icon is read
    // from its first byte rather than from the end.
    Stream.Write(LockResource(LoadResource(HInstance, Resource)),
                 static_cast<int32_t>(SizeofResource(HInstance, Resource)));
    Stream.SetPosition(0);
    Picture.Icon()->LoadFromStream(&Stream);
}

// Opens Target as the links do: the shell's "Open", no parameters, from the
// current folder, shown normally.
void OpenLink(const std::string& Target)
{
    ShellExecuteA(0, "Open", Target.c_str(), nullptr, ".", SW_SHOWNORMAL);
}

} // namespace

TAboutBox* AboutBox = nullptr;

const TMetaClass& TAboutBox::StaticClass()
{
    using F = TAboutBox;
    // Each published name maps to a member handler; creation, the link clicks and OK all go
    // through this table.
    static const TMetaClass Class = TClassBuilder<F>("TAboutBox", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("WWWSiteClick", &F::WWWSiteClick)
                                        .Handler("Email1Click", &F::Email1Click)
                                        .Handler("OKButtonClick", &F::OKButtonClick)
                                        .Build();
    return Class;
}

TAboutBox::TAboutBox(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
}

void TAboutBox::FindComponents()
{
    Panel1 = StoredComponent<TPanel>(*this, "Panel1");
    ProgramIcon = StoredComponent<TImage>(*this, "ProgramIcon");
    ProductName = StoredComponent<TLabel>(*this, "ProductName");
    Version = StoredComponent<TLabel>(*this, "Version");
    Copyright = StoredComponent<TLabel>(*this, "Copyright");
    Comments = StoredComponent<TLabel>(*this, "Comments");
    WWWSite = StoredComponent<TEdit>(*this, "WWWSite");
    Email1 = StoredComponent<TEdit>(*this, "Email1");
    Email2 = StoredComponent<TEdit>(*this, "Email2");
    OKButton = StoredComponent<TButton>(*this, "OKButton");
}

void TAboutBox::FormCreate(TObject*)
{
    // FindComponents must run first, since every later step dereferences the fields it fills.
    FindComponents();
    LoadProgramIcon(*ProgramIcon->Picture());
    ProductName->SetCaption(kProductName);
    Comments->SetCaption(kRights);
    Copyright->SetCaption(kCopyright);
    // The captions are set before fitting so auto-sizing measures the final texts.
    FitTexts();
    for (TEdit* Link : {WWWSite, Email1, Email2})
        Link->SetCursor(crHandPointer);
}

void TAboutBox::FitTexts()
{
    // With a 300-pixel panel every label and link gets width 290.
    const int32_t Width = Panel1->Width() - 10;
    for (TLabel* Label : {ProductName, Version, Copyright, Comments}) {
        Label->SetWidth(Width);
        Label->SetAutoSize(true);
    }
    // A borderless edit's AutoSize leaves its bounds alone, so the links
    // keep the panel's width.
    for (TEdit* Link : {WWWSite, Email1, Email2})
        Link->SetWidth(Width);
}

void TAboutBox::WWWSiteClick(TObject*)
{
    OpenLink(WWWSite->Text());
}

void TAboutBox::Email1Click(TObject* Sender)
{
    // Sender is used rather than Email1, so the same handler serves both mail links; a sender that
    // is not an edit opens nothing.
    if (const auto* Link = dynamic_cast<TEdit*>(Sender))
        OpenLink("mailto:" + Link->Text());
}

void TAboutBox::OKButtonClick(TObject*)
{
    SetModalResult(mrOk);
}
