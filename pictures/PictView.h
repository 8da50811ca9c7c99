// The "Picture Browser": the user picks the picture of the current disc from
// the file list, sees a preview fitted into the frame Shape1, and attaches it
// (or none) to the disc, which the picture window then shows.
#pragma once

#include "controls/ElastFrm.h"
#include "platform/classes/controls/DirectoryListBox.h"
#include "platform/classes/controls/DriveComboBox.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/FileListBox.h"
#include "platform/classes/controls/FilterComboBox.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/graphics/Picture.h"

#include <memory>

class TPictureEditorDlg2 : public TForm {
public:
    explicit TPictureEditorDlg2(TComponent* AOwner);
    ~TPictureEditorDlg2() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TEdit* EditFileName = nullptr;
    TFileListBox* FileListBox = nullptr;
    TDirectoryListBox* DirectoryListBox = nullptr;
    TDriveComboBox* DriveComboBox = nullptr;
    TFilterComboBox* FilterComboBox = nullptr;
    TShape* Shape1 = nullptr;
    TButton* OK = nullptr;
    TButton* Cancel = nullptr;
    TButton* HelpBtn = nullptr;
    TButton* ClearBtn = nullptr;
    TElasticForm* ElasticForm1 = nullptr;

    TPicture* Preview() const { return preview_.get(); }
    // Where the preview is drawn: centred when it fits the frame, else scaled
    // by the smaller of the two ratios from the frame's top left.
    TRect PreviewRect() const;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormPaint(TObject* Sender);
    void EditFileNameChange(TObject* Sender);
    void ClearBtnClick(TObject* Sender);
    void FileListBoxChange(TObject* Sender);
    void FileListBoxDblClick(TObject* Sender);
    void HelpBtnClick(TObject* Sender);
    void CancelClick(TObject* Sender);
    void OKClick(TObject* Sender);

private:
    void ShowStoredPicture();
    void FocusFileName();
    bool OpenNamedFolderOrMask(const std::string& Name, const std::string& Path);
    void Refuse(const std::string& Why);

    std::unique_ptr<TPicture> preview_;
};

extern TPictureEditorDlg2* PictureEditorDlg2;
