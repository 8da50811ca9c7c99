object CDImageFrm: TCDImageFrm
  Left = 200
  Top = 104
  Width = 435
  Height = 300
  Caption = 'CDImageFrm'
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  OnResize = FormResize
  object CDImage: TSmartImage
    Left = 0
    Top = 0
    Width = 427
    Height = 273
    Align = alClient
    AutoSize = True
    Center = True
    PopupMenu = ImageMenu
    Stretch = True
  end
  object ImageMenu: TPopupMenu
    object DetachGraphic: TMenuItem
      Caption = 'Detach graphic from this CD'
      OnClick = DetachGraphicClick
    end
    object AttachNew: TMenuItem
      Caption = 'Attach a new graphic to this CD'
      OnClick = AttachNewClick
    end
  end
end
