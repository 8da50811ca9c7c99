object CDDBpostFrm: TCDDBpostFrm
  Left = 197
  Top = 112
  Width = 630
  Height = 448
  Caption = 'Velmorin - Internet CD Database'
  Font.Height = -14
  Font.Name = 'Arial'
  PixelsPerInch = 120
  Position = poScreenCenter
  object Label2: TLabel
    Left = 8
    Top = 76
    Width = 64
    Height = 16
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'EMail'
  end
  object Label4: TLabel
    Left = 8
    Top = 132
    Width = 64
    Height = 16
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Proxy'
  end
end
