object AgreementDlg: TAgreementDlg
  Left = 220
  Top = 120
  ActiveControl = Button1
  BorderStyle = bsDialog
  Caption = 'Copyrighted Works'
  ClientHeight = 276
  ClientWidth = 420
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 550
  Position = poScreenCenter
  object OKBtn: TButton
    Left = 40
    Top = 240
    Width = 100
    Height = 25
    Caption = 'I &understand'
    ModalResult = 1
  end
  object Button1: TButton
    Left = 160
    Top = 240
    Width = 100
    Height = 25
    Cancel = True
    Caption = 'I do not &agree'
    Default = True
    ModalResult = 2
  end
  object HelpBtn: TButton
    Left = 280
    Top = 240
    Width = 100
    Height = 25
    Caption = '&Help'
    HelpContext = 550
  end
end
