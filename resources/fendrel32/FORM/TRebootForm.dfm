object RebootForm: TRebootForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Reboot windows'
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
  object Label1: TTranslateLabel
    Left = 156
    Top = 16
    Width = 300
    Height = 56
    AutoSize = False
    Caption = 'Setup has to restart Windows to finish the install. Would you like to restart it now?'
    WordWrap = True
    GLID = 52
  end
  object RG: TRadioGroup
    Left = 156
    Top = 88
    Width = 300
    Height = 81
    Items.Strings = (
      'Yes, I would like to reboot windows'
      'No, I would not like to reboot windows')
    TabOrder = 0
    OnClick = RGClick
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
  object FinishBtn: TTranslateBitBtn
    Left = 276
    Top = 326
    Width = 88
    Height = 25
    Caption = 'Finish'
    TabOrder = 12
    OnClick = ProceedBtnClick
    Visible = False
    GLID = 72
  end
end
