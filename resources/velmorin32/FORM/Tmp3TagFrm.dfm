object mp3TagFrm: Tmp3TagFrm
  Left = 120
  Top = 80
  BorderStyle = bsDialog
  Caption = 'Velmorin - MP3 Tag'
  ClientHeight = 300
  ClientWidth = 620
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  OnCreate = FormCreate
  OnCloseQuery = FormCloseQuery
  object OriginalGB: TGroupBox
    Left = 8
    Top = 8
    Width = 196
    Height = 220
    Caption = 'Original '
    TabOrder = 0
    object OArtistLbl: TLabel
      Left = 8
      Top = 22
      Width = 60
      Height = 13
      Caption = 'Artist:'
      FocusControl = OArtistEB
    end
    object OArtistEB: TEdit
      Left = 70
      Top = 18
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 0
      ReadOnly = True
      Color = clBtnFace
    end
    object OArtistHBtn: THighlightBitBtn
      Left = 172
      Top = 18
      Width = 20
      Height = 21
      Caption = '>'
      TabOrder = 1
      SourceLabel = OArtistLbl
      DestinationLabel = FArtistLbl
      OnClick = Xfer2Final
    end
    object OAlbumLbl: TLabel
      Left = 8
      Top = 52
      Width = 60
      Height = 13
      Caption = 'Album:'
      FocusControl = OAlbumEB
    end
    object OAlbumEB: TEdit
      Left = 70
      Top = 48
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 2
      ReadOnly = True
      Color = clBtnFace
    end
    object OAlbumHBtn: THighlightBitBtn
      Left = 172
      Top = 48
      Width = 20
      Height = 21
      Caption = '>'
      TabOrder = 3
      SourceLabel = OAlbumLbl
      DestinationLabel = FAlbumLbl
      OnClick = Xfer2Final
    end
    object OSongnameLbl: TLabel
      Left = 8
      Top = 82
      Width = 60
      Height = 13
      Caption = 'Songname:'
      FocusControl = OSongnameEB
    end
    object OSongnameEB: TEdit
      Left = 70
      Top = 78
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 4
      ReadOnly = True
      Color = clBtnFace
    end
    object OSongnameHBtn: THighlightBitBtn
      Left = 172
      Top = 78
      Width = 20
      Height = 21
      Caption = '>'
      TabOrder = 5
      SourceLabel = OSongnameLbl
      DestinationLabel = FSongnameLbl
      OnClick = Xfer2Final
    end
    object OYrLbl: TLabel
      Left = 8
      Top = 112
      Width = 60
      Height = 13
      Caption = 'Year:'
      FocusControl = OYrEB
    end
    object OYrEB: TEdit
      Left = 70
      Top = 108
      Width = 100
      Height = 21
      MaxLength = 4
      TabOrder = 6
      ReadOnly = True
      Color = clBtnFace
    end
    object OYrHBtn: THighlightBitBtn
      Left = 172
      Top = 108
      Width = 20
      Height = 21
      Caption = '>'
      TabOrder = 7
      SourceLabel = OYrLbl
      DestinationLabel = FYrLbl
      OnClick = Xfer2Final
    end
    object OGenreLbl: TLabel
      Left = 8
      Top = 142
      Width = 60
      Height = 13
      Caption = 'Genre:'
      FocusControl = OGenreCbbox
    end
    object OGenreCbbox: TComboBox
      Left = 70
      Top = 138
      Width = 100
      Height = 21
      Style = csDropDownList
      TabOrder = 8
    end
    object OGenreHBtn: THighlightBitBtn
      Left = 172
      Top = 138
      Width = 20
      Height = 21
      Caption = '>'
      TabOrder = 9
      SourceLabel = OGenreLbl
      DestinationLabel = FGenreLbl
      OnClick = OGenreHBtnClick
    end
    object OCommentLbl: TLabel
      Left = 8
      Top = 172
      Width = 60
      Height = 13
      Caption = 'Comment:'
      FocusControl = OCommentEB
    end
    object OCommentEB: TEdit
      Left = 70
      Top = 168
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 10
      ReadOnly = True
      Color = clBtnFace
    end
    object OCommentHBtn: THighlightBitBtn
      Left = 172
      Top = 168
      Width = 20
      Height = 21
      Caption = '>'
      TabOrder = 11
      SourceLabel = OCommentLbl
      DestinationLabel = FCommentLbl
      OnClick = Xfer2Final
    end
    object ReadMP3Btn: TButton
      Left = 8
      Top = 190
      Width = 90
      Height = 25
      Caption = 'Re-Read MP3'
      TabOrder = 12
      OnClick = ReadMP3BtnClick
    end
  end
  object FinalGB: TGroupBox
    Left = 212
    Top = 8
    Width = 196
    Height = 220
    Caption = 'Final (to be written) '
    TabOrder = 1
    object FArtistLbl: TLabel
      Left = 8
      Top = 22
      Width = 60
      Height = 13
      Caption = 'Artist:'
      FocusControl = FinalArtistEB
    end
    object FinalArtistEB: TEdit
      Left = 70
      Top = 18
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 0
      OnChange = FinalChanged
    end
    object FAlbumLbl: TLabel
      Left = 8
      Top = 52
      Width = 60
      Height = 13
      Caption = 'Album:'
      FocusControl = FAlbumEB
    end
    object FAlbumEB: TEdit
      Left = 70
      Top = 48
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 1
      OnChange = FinalChanged
    end
    object FSongnameLbl: TLabel
      Left = 8
      Top = 82
      Width = 60
      Height = 13
      Caption = 'Songname:'
      FocusControl = FSongnameEB
    end
    object FSongnameEB: TEdit
      Left = 70
      Top = 78
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 2
      OnChange = FinalChanged
    end
    object FYrLbl: TLabel
      Left = 8
      Top = 112
      Width = 60
      Height = 13
      Caption = 'Year:'
      FocusControl = FYrEB
    end
    object FYrEB: TEdit
      Left = 70
      Top = 108
      Width = 100
      Height = 21
      MaxLength = 4
      TabOrder = 3
      OnChange = FinalChanged
    end
    object FGenreLbl: TLabel
      Left = 8
      Top = 142
      Width = 60
      Height = 13
      Caption = 'Genre:'
      FocusControl = FGenreCoBox
    end
    object FGenreCoBox: TComboBox
      Left = 70
      Top = 138
      Width = 100
      Height = 21
      Style = csDropDownList
      TabOrder = 4
      OnChange = FinalChanged
    end
    object FCommentLbl: TLabel
      Left = 8
      Top = 172
      Width = 60
      Height = 13
      Caption = 'Comment:'
      FocusControl = FCommentEB
    end
    object FCommentEB: TEdit
      Left = 70
      Top = 168
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 5
      OnChange = FinalChanged
    end
    object WriteMP3Btn: TButton
      Left = 8
      Top = 190
      Width = 90
      Height = 25
      Caption = 'Update MP3'
      Enabled = False
      TabOrder = 6
      OnClick = WriteMP3BtnClick
    end
  end
  object RecommendedGB: TGroupBox
    Left = 416
    Top = 8
    Width = 196
    Height = 220
    Caption = 'Recommended '
    TabOrder = 2
    object RArtistLbl: TLabel
      Left = 8
      Top = 22
      Width = 60
      Height = 13
      Caption = 'Artist:'
      FocusControl = RArtistEB
    end
    object RArtistEB: TEdit
      Left = 70
      Top = 18
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 0
      ReadOnly = True
      Color = clBtnFace
    end
    object RArtistHBtn: THighlightBitBtn
      Left = 172
      Top = 18
      Width = 20
      Height = 21
      Caption = '<'
      TabOrder = 1
      SourceLabel = RArtistLbl
      DestinationLabel = FArtistLbl
      OnClick = Xfer2Final
    end
    object RAlbumLbl: TLabel
      Left = 8
      Top = 52
      Width = 60
      Height = 13
      Caption = 'Album:'
      FocusControl = RAlbumEB
    end
    object RAlbumEB: TEdit
      Left = 70
      Top = 48
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 2
      ReadOnly = True
      Color = clBtnFace
    end
    object RAlbumHBtn: THighlightBitBtn
      Left = 172
      Top = 48
      Width = 20
      Height = 21
      Caption = '<'
      TabOrder = 3
      SourceLabel = RAlbumLbl
      DestinationLabel = FAlbumLbl
      OnClick = Xfer2Final
    end
    object RSongnameLbl: TLabel
      Left = 8
      Top = 82
      Width = 60
      Height = 13
      Caption = 'Songname:'
      FocusControl = RSongnameEB
    end
    object RSongnameEB: TEdit
      Left = 70
      Top = 78
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 4
      ReadOnly = True
      Color = clBtnFace
    end
    object RSongnameHBtn: THighlightBitBtn
      Left = 172
      Top = 78
      Width = 20
      Height = 21
      Caption = '<'
      TabOrder = 5
      SourceLabel = RSongnameLbl
      DestinationLabel = FSongnameLbl
      OnClick = Xfer2Final
    end
    object RYrLbl: TLabel
      Left = 8
      Top = 112
      Width = 60
      Height = 13
      Caption = 'Year:'
      FocusControl = RYrEB
    end
    object RYrEB: TEdit
      Left = 70
      Top = 108
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 6
    end
    object RYrHBtn: THighlightBitBtn
      Left = 172
      Top = 108
      Width = 20
      Height = 21
      Caption = '<'
      TabOrder = 7
      SourceLabel = RYrLbl
      DestinationLabel = FYrLbl
      OnClick = Xfer2Final
    end
    object RGenreLbl: TLabel
      Left = 8
      Top = 142
      Width = 60
      Height = 13
      Caption = 'Genre:'
      FocusControl = RGenreCbBox
    end
    object RGenreCbBox: TComboBox
      Left = 70
      Top = 138
      Width = 100
      Height = 21
      Style = csDropDownList
      TabOrder = 8
    end
    object RGenreHBtn: THighlightBitBtn
      Left = 172
      Top = 138
      Width = 20
      Height = 21
      Caption = '<'
      TabOrder = 9
      SourceLabel = RGenreLbl
      DestinationLabel = FGenreLbl
      OnClick = OGenreHBtnClick
    end
    object RCommentLbl: TLabel
      Left = 8
      Top = 172
      Width = 60
      Height = 13
      Caption = 'Comment:'
      FocusControl = RCommentEB
    end
    object RCommentEB: TEdit
      Left = 70
      Top = 168
      Width = 100
      Height = 21
      MaxLength = 30
      TabOrder = 10
    end
    object RCommentHBtn: THighlightBitBtn
      Left = 172
      Top = 168
      Width = 20
      Height = 21
      Caption = '<'
      TabOrder = 11
      SourceLabel = RCommentLbl
      DestinationLabel = FCommentLbl
      OnClick = Xfer2Final
    end
  end
  object AutoTagChkBox: TCheckBox
    Left = 8
    Top = 236
    Width = 300
    Height = 17
    Caption = 'Automatic tag creation using Recommended values'
    TabOrder = 3
  end
  object PrevBtn: TButton
    Left = 212
    Top = 264
    Width = 75
    Height = 25
    Caption = 'Previous'
    TabOrder = 4
    OnClick = NavigateBtnClicked
  end
  object NextBtn: TButton
    Left = 312
    Top = 264
    Width = 75
    Height = 25
    Caption = 'Next'
    TabOrder = 5
    OnClick = NavigateBtnClicked
  end
  object CloseBtn: TButton
    Left = 412
    Top = 264
    Width = 75
    Height = 25
    Caption = '&Close'
    TabOrder = 6
    OnClick = NavigateBtnClicked
  end
  object HelpBtn: TButton
    Left = 512
    Top = 264
    Width = 75
    Height = 25
    Caption = '&Help'
    Enabled = False
    TabOrder = 7
  end
end
