object ChangeDiskForm: TChangeDiskForm
  Left = 200
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Setup needs the next disk'
  ClientHeight = 170
  ClientWidth = 400
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  object PromptDiskLabel: TTranslateLabel
    Left = 12
    Top = 12
    Width = 376
    Height = 16
    AutoSize = False
    Caption = 'Please insert the next disk'
    WordWrap = True
    GLID = 45
  end
  object Label2: TTranslateLabel
    Left = 12
    Top = 34
    Width = 376
    Height = 42
    AutoSize = False
    Caption = 'Put the disk in its drive, or tell setup in which folder its files are, then click Proceed.'
    WordWrap = True
    GLID = 46
  end
  object Label4: TTranslateLabel
    Left = 12
    Top = 82
    Width = 376
    Height = 16
    AutoSize = False
    Caption = 'Path:'
    WordWrap = True
    GLID = 47
  end
  object PathEdit: TEdit
    Left = 12
    Top = 100
    Width = 284
    Height = 21
    TabOrder = 0
  end
  object BrowseBtn: TTranslateBitBtn
    Left = 304
    Top = 98
    Width = 84
    Height = 25
    Caption = 'Browse...'
    TabOrder = 1
    OnClick = BrowseBtnClick
    GLID = 48
  end
  object InstallBtn: TTranslateBitBtn
    Left = 208
    Top = 136
    Width = 88
    Height = 25
    Caption = 'Proceed'
    Default = True
    ModalResult = 1
    TabOrder = 2
    GLID = 49
  end
  object CancelBtn: TTranslateBitBtn
    Left = 304
    Top = 136
    Width = 84
    Height = 25
    Caption = 'Cancel'
    Cancel = True
    TabOrder = 3
    OnClick = CancelBtnClick
    GLID = 6
  end
end
