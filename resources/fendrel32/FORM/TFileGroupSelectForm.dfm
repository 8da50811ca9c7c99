object FileGroupSelectForm: TFileGroupSelectForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Select components to install'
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
    Top = 8
    Width = 308
    Height = 40
    AutoSize = False
    Caption = 'Select the components you want to install, clear the components you do not want to install. Double click on a group to see all of its subgroups.'
    WordWrap = True
    GLID = 28
  end
  object pnlGroups: TPanel
    Left = 156
    Top = 50
    Width = 160
    Height = 92
    BevelOuter = bvLowered
    Caption = ''
    TabOrder = 0
  end
  object pnlInclude: TPanel
    Left = 316
    Top = 50
    Width = 24
    Height = 92
    BevelOuter = bvNone
    Caption = ''
    TabOrder = 1
    object pnIncludeRightDivider: TPanel
      Left = 23
      Top = 0
      Width = 1
      Height = 92
      Align = alRight
      BevelOuter = bvNone
      Caption = ''
      TabOrder = 0
    end
    object pnlIncludeSpacer: TPanel
      Left = 0
      Top = 75
      Width = 23
      Height = 17
      Align = alBottom
      BevelOuter = bvNone
      Caption = ''
      TabOrder = 1
      Visible = False
    end
  end
  object pnlSize: TPanel
    Left = 340
    Top = 50
    Width = 124
    Height = 92
    BevelOuter = bvNone
    Caption = ''
    TabOrder = 2
    object pnlSizeRightDivider: TPanel
      Left = 123
      Top = 0
      Width = 1
      Height = 92
      Align = alRight
      BevelOuter = bvNone
      Caption = ''
      TabOrder = 0
    end
    object pnlSizeSpacer: TPanel
      Left = 0
      Top = 75
      Width = 123
      Height = 17
      Align = alBottom
      BevelOuter = bvNone
      Caption = ''
      TabOrder = 1
      Visible = False
    end
  end
  object GroupDescLabel: TTranslateLabel
    Left = 156
    Top = 146
    Width = 308
    Height = 14
    AutoSize = False
    Caption = 'Description'
    Visible = False
    GLID = 29
  end
  object pnlDescriptionMemo: TPanel
    Left = 156
    Top = 160
    Width = 308
    Height = 26
    BevelOuter = bvNone
    Caption = ''
    TabOrder = 3
    Visible = False
    object DescriptionMemo: TMemo
      Left = 0
      Top = 0
      Width = 308
      Height = 26
      Align = alClient
      ReadOnly = True
      TabOrder = 0
    end
  end
  object DirectoryGroupBox: TGroupBox
    Left = 156
    Top = 188
    Width = 308
    Height = 44
    Caption = 'Destination Directory'
    TabOrder = 4
    object DirectoryLabel: TEdit
      Left = 8
      Top = 15
      Width = 212
      Height = 21
      TabOrder = 0
      OnChange = DirectoryLabelChange
    end
    object BrowseBtn: TTranslateBitBtn
      Left = 226
      Top = 14
      Width = 74
      Height = 23
      Caption = '&Browse...'
      TabOrder = 1
      OnClick = BrowseBtnClick
      GLID = 48
    end
  end
  object pnlDriveSpace: TPanel
    Left = 156
    Top = 236
    Width = 308
    Height = 61
    BevelOuter = bvNone
    Caption = ''
    TabOrder = 5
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
  object ilDriveSpace: TImageList
  end
  object OpenDialog: TOpenFolderDialog
  end
end
