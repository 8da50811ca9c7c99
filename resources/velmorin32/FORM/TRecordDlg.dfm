object RecordDlg: TRecordDlg
  Left = 180
  Top = 100
  BorderStyle = bsDialog
  Caption = 'Recording Options'
  ClientHeight = 398
  ClientWidth = 560
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 190
  Position = poScreenCenter
  object OKBtn: TButton
    Left = 472
    Top = 8
    Width = 80
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
  end
  object CancelBtn: TButton
    Left = 472
    Top = 40
    Width = 80
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
  end
  object HelpBtn: TButton
    Left = 472
    Top = 72
    Width = 80
    Height = 25
    Caption = '&Help'
    HelpContext = 190
  end
  object Side1Time: TLabel
    Left = 16
    Top = 232
    Width = 120
    Height = 13
    AutoSize = False
  end
  object Side2Time: TLabel
    Left = 168
    Top = 232
    Width = 120
    Height = 13
    AutoSize = False
  end
  object MissedTotal: TLabel
    Left = 320
    Top = 232
    Width = 120
    Height = 13
    AutoSize = False
  end
end
