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
  object TopDescriptionLabel: TTranslateLabel
    Left = 156
    Top = 16
    Width = 300
    Height = 56
    AutoSize = False
    Caption = 'Setup will place the program''s icons in the Start menu folder named below. Type a new name or choose one of the folders that exist.'
    WordWrap = True
    GLID = 41
  end
  object ProgramFolders: TTranslateLabel
    Left = 156
    Top = 80
    Width = 300
    Height = 16
    AutoSize = False
    Caption = 'Program folder:'
    WordWrap = True
    GLID = 42
  end
  object FolderEdit: TEdit
    Left = 156
    Top = 98
    Width = 300
    Height = 21
    TabOrder = 0
    OnChange = FolderEditChange
  end
  object ExistingFolders: TTranslateLabel
    Left = 156
    Top = 130
    Width = 300
    Height = 16
    AutoSize = False
    Caption = 'Existing folders:'
    WordWrap = True
    GLID = 43
  end
  object FolderListBox: TListBox
    Left = 156
    Top = 148
    Width = 300
    Height = 156
    ItemHeight = 13
    TabOrder = 1
    OnClick = FolderListBoxClick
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
