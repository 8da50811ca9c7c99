object PictureEditorDlg2: TPictureEditorDlg2
  Left = 160
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Picture Browser'
  ClientHeight = 304
  ClientWidth = 690
  Font.Height = -14
  Font.Name = 'Arial'
  Font.Style = [fsBold]
  HelpContext = 235
  Position = poScreenCenter
  OnCreate = FormCreate
  OnPaint = FormPaint
  OnShow = FormShow
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 73
    Height = 16
    Caption = 'File &Name:'
    FocusControl = EditFileName
  end
  object Label2: TLabel
    Left = 232
    Top = 8
    Width = 82
    Height = 16
    Caption = '&Directories:'
    FocusControl = DirectoryListBox
  end
  object Label3: TLabel
    Left = 8
    Top = 232
    Width = 121
    Height = 16
    Caption = 'List Files of &Type:'
    FocusControl = FilterComboBox
  end
  object Label4: TLabel
    Left = 232
    Top = 232
    Width = 46
    Height = 16
    Caption = 'Dri&ves:'
    FocusControl = DriveComboBox
  end
  object Shape1: TShape
    Left = 464
    Top = 15
    Width = 209
    Height = 230
    Brush.Style = bsClear
  end
  object EditFileName: TEdit
    Left = 8
    Top = 28
    Width = 209
    Height = 24
    TabOrder = 0
    Text = '*.JPG;*.JIF;*.GIF;*.BMP;*.DIB;*.RLE;*.TGA;*.PCX'
    OnChange = EditFileNameChange
  end
  object FileListBox: TFileListBox
    Left = 8
    Top = 56
    Width = 209
    Height = 168
    FileEdit = EditFileName
    ItemHeight = 16
    Mask = '*.JPG;*.JIF;*.GIF;*.BMP;*.DIB;*.RLE;*.TGA;*.PCX'
    TabOrder = 1
    OnChange = FileListBoxChange
    OnDblClick = FileListBoxDblClick
  end
  object DirectoryListBox: TDirectoryListBox
    Left = 232
    Top = 28
    Width = 209
    Height = 196
    FileList = FileListBox
    ItemHeight = 16
    TabOrder = 2
  end
  object FilterComboBox: TFilterComboBox
    Left = 8
    Top = 252
    Width = 209
    Height = 24
    FileList = FileListBox
    Filter = 'All Supported Formats|*.JPG;*.JIF;*.GIF;*.BMP;*.DIB;*.RLE;*.TGA;*.PCX|All files (*.*)|*.*'
    TabOrder = 3
  end
  object DriveComboBox: TDriveComboBox
    Left = 232
    Top = 252
    Width = 209
    Height = 24
    DirList = DirectoryListBox
    TabOrder = 4
  end
  object OK: TButton
    Left = 464
    Top = 264
    Width = 49
    Height = 28
    Caption = 'OK'
    Default = True
    OnClick = OKClick
  end
  object Cancel: TButton
    Left = 520
    Top = 264
    Width = 57
    Height = 28
    Cancel = True
    Caption = 'Cancel'
    OnClick = CancelClick
  end
  object HelpBtn: TButton
    Left = 584
    Top = 264
    Width = 41
    Height = 28
    Caption = '&Help'
    HelpContext = 235
    OnClick = HelpBtnClick
  end
  object ClearBtn: TButton
    Left = 632
    Top = 264
    Width = 49
    Height = 28
    Caption = 'C&lear'
    OnClick = ClearBtnClick
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 1024
    DesignScreenHeight = 768
  end
end
