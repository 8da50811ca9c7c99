object InstallStatusForm: TInstallStatusForm
  Left = 200
  Top = 300
  BorderStyle = bsNone
  ClientHeight = 64
  ClientWidth = 320
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  object pnlBack: TPanel
    Left = 0
    Top = 0
    Width = 320
    Height = 64
    Align = alClient
    BevelInner = bvLowered
    TabOrder = 0
    object Image1: TImage
      Left = 8
      Top = 16
      Width = 32
      Height = 32
    end
    object pnlMessage: TPanel
      Left = 48
      Top = 8
      Width = 264
      Height = 48
      BevelOuter = bvLowered
      TabOrder = 0
      object lblMessage: TLabel
        Left = 8
        Top = 16
        Width = 248
        Height = 13
        Caption = ''
      end
    end
  end
end
