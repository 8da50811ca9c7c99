object GoodInstallForm: TGoodInstallForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Setup complete'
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
    Caption = 'Setup has installed the program on this computer. Click Finish to close setup.'
    WordWrap = True
    GLID = 38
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
