object SelectFolderForm: TSelectFolderForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Select folder in start menu'
  ClientHeight = 360
  ClientWidth = 472
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  OnResize = FormResize
  object ThemeBitmap: TImage
    Left = 8
    Top = 8
    Width = 137
    Height = 297
    Stretch = True
  end
  object Divider: TBevel
    Left = 8
    Top = 314
    Width = 456
    Height = 2
    Shape = bsTopLine
  end
  object FolderColumn: TPanel
    Left = 156
    Top = 0
    Width = 300
    Height = 314
    BevelOuter = bvNone
    TabOrder = 0
    object TopSpacer: TLabel
      Left = 0
      Top = 0
      Width = 300
      Height = 18
      Align = alTop
      AutoSize = False
    end
    object TopDescriptionLabel: TTranslateLabel
      Left = 0
      Top = 18
      Width = 300
      Height = 62
      Align = alTop
      AutoSize = False
      Caption = 'Setup will place the program''s icons in the Start menu folder named below. Type a new name or choose one of the folders that exist.'
      WordWrap = True
      GLID = 41
    end
    object ProgramFolders: TTranslateLabel
      Left = 0
      Top = 80
      Width = 300
      Height = 18
      Align = alTop
      AutoSize = False
      Caption = 'Program folder:'
      WordWrap = True
      GLID = 42
    end
    object FolderEdit: TEdit
      Left = 0
      Top = 98
      Width = 300
      Height = 21
      Align = alTop
      TabOrder = 0
      OnChange = FolderEditChange
    end
    object MiddleSpacer: TLabel
      Left = 0
      Top = 119
      Width = 300
      Height = 8
      Align = alTop
      AutoSize = False
    end
    object ExistingFolders: TTranslateLabel
      Left = 0
      Top = 127
      Width = 300
      Height = 21
      Align = alTop
      AutoSize = False
      Caption = 'Existing folders:'
      WordWrap = True
      GLID = 43
    end
    object BottomSpacer: TLabel
      Left = 0
      Top = 306
      Width = 300
      Height = 8
      Align = alBottom
      AutoSize = False
    end
    object FolderListBox: TListBox
      Left = 0
      Top = 148
      Width = 300
      Height = 158
      Align = alClient
      ItemHeight = 13
      TabOrder = 1
      OnClick = FolderListBoxClick
    end
  end
  object BackBtn: TTranslateBitBtn
    Left = 184
    Top = 326
    Width = 88
    Height = 25
    Caption = '< Previous'
    TabOrder = 10
    OnClick = BackBtnClick
    GLID = 4
  end
  object ProceedBtn: TTranslateBitBtn
    Left = 276
    Top = 326
    Width = 88
    Height = 25
    Caption = 'Next >'
    TabOrder = 11
    OnClick = ProceedBtnClick
    Default = True
    GLID = 5
  end
  object CancelBtn: TTranslateBitBtn
    Left = 376
    Top = 326
    Width = 88
    Height = 25
    Caption = 'Cancel'
    TabOrder = 12
    OnClick = CancelBtnClick
    Cancel = True
    GLID = 6
  end
end
