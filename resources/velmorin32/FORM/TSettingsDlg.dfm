object SettingsDlg: TSettingsDlg
  Left = 170
  Top = 80
  Caption = 'Velmorin Settings'
  ClientHeight = 394
  ClientWidth = 460
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 220
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnResize = FormResize
  OnShow = FormShow
  object PageControl1: TScrollingPageControl
    Left = 8
    Top = 8
    Width = 444
    Height = 344
    ActivePage = GeneralSheet
    TabOrder = 0
    OnChange = PageControl1Change
    object GeneralSheet: TScrollingTabSheet
      Caption = 'General'
      object FnameGB: TGroupBox
        Left = 8
        Top = 8
        Width = 412
        Height = 72
        Caption = '.WAV / .MP3 file name format'
        TabOrder = 0
        object ArtistChkBox: TCheckBox
          Left = 8
          Top = 20
          Width = 96
          Height = 17
          Caption = 'Artist'
          TabOrder = 0
          State = cbChecked
          OnClick = UpdateFName
        end
        object AlbumChkBox: TCheckBox
          Left = 108
          Top = 20
          Width = 96
          Height = 17
          Caption = 'Album'
          TabOrder = 1
          OnClick = UpdateFName
        end
        object SongChkBox: TCheckBox
          Left = 208
          Top = 20
          Width = 96
          Height = 17
          Caption = 'Songname'
          TabOrder = 2
          State = cbChecked
          OnClick = UpdateFName
        end
        object TrackChkBox: TCheckBox
          Left = 308
          Top = 20
          Width = 96
          Height = 17
          Caption = 'Track Number'
          TabOrder = 3
          OnClick = UpdateFName
        end
        object FnameSample: TLabel
          Left = 8
          Top = 48
          Width = 396
          Height = 13
          AutoSize = False
          Caption = 'Artist - Songname.???'
        end
      end
      object GraphicGB: TGroupBox
        Left = 8
        Top = 88
        Width = 412
        Height = 64
        Caption = 'Graphic Options'
        TabOrder = 1
        object PicBackChkBox: TCheckBox
          Left = 8
          Top = 18
          Width = 396
          Height = 17
          Caption = 'Show attached graphics as the Windows desktop background.'
          TabOrder = 0
          State = cbChecked
          OnClick = AnyChange
        end
        object PicWinChkBox: TCheckBox
          Left = 8
          Top = 40
          Width = 396
          Height = 17
          Caption = 'Show attached graphics in a Window.'
          TabOrder = 1
          State = cbChecked
          OnClick = AnyChange
        end
      end
      object CDOptGB: TGroupBox
        Left = 8
        Top = 160
        Width = 412
        Height = 86
        Caption = 'CD Options'
        TabOrder = 2
        object AutoPlayChkBox: TCheckBox
          Left = 8
          Top = 18
          Width = 396
          Height = 17
          Caption = 'AutoPlay each new CD.'
          TabOrder = 0
          OnClick = AnyChange
        end
        object NoAutoInsertChkBox: TCheckBox
          Left = 8
          Top = 40
          Width = 396
          Height = 17
          Caption = 'Permanently disable Windows AutoInsert Notification.'
          TabOrder = 1
          Hint = 'Enable if you have trouble with CD to WAV conversions. (reboot necessary)'
          ParentShowHint = False
          ShowHint = True
          OnClick = NoAutoInsertChkBoxClick
        end
        object StopCDChkBox: TCheckBox
          Left = 8
          Top = 62
          Width = 396
          Height = 17
          Caption = 'Stop Playing CD on program exit.'
          TabOrder = 2
          OnClick = AnyChange
        end
      end
    end
    object CD2WavSheet: TScrollingTabSheet
      Caption = 'CD to WAV'
      object CD2WavAppGB: TGroupBox
        Left = 8
        Top = 4
        Width = 412
        Height = 50
        Caption = 'CD to WAV Application'
        TabOrder = 0
        object CD2WavAppEB: TEdit
          Left = 8
          Top = 18
          Width = 312
          Height = 21
          MaxLength = 1023
          TabOrder = 0
          OnChange = CD2WavAppEBChange
        end
        object CD2WavBrowseBtn: TButton
          Left = 328
          Top = 16
          Width = 75
          Height = 25
          Caption = 'Browse'
          TabOrder = 1
          OnClick = CD2WavBrowseBtnClick
        end
      end
      object CD2WavSampleGB: TGroupBox
        Left = 8
        Top = 58
        Width = 412
        Height = 38
        Caption = 'Sample Extraction'
        TabOrder = 1
        object CD2WavSample: TFileLabel
          Left = 8
          Top = 17
          Width = 396
          Height = 13
          ParentShowHint = False
          ShowHint = True
        end
      end
      object CD2WavParamGB: TGroupBox
        Left = 8
        Top = 100
        Width = 412
        Height = 106
        Caption = 'Command Line Parameters'
        TabOrder = 2
        object AppIcon: TImage
          Left = 8
          Top = 20
          Width = 32
          Height = 32
        end
        object CDTrkLbl: TLabel
          Left = 52
          Top = 16
          Width = 200
          Height = 13
          AutoSize = False
          Caption = 'To specify a CD track'
        end
        object CDTrkEB: TEdit
          Left = 52
          Top = 32
          Width = 120
          Height = 21
          MaxLength = 1023
          TabOrder = 0
          OnChange = UpdateSample
        end
        object CDtrkSpaceDB: TCheckBox
          Left = 180
          Top = 34
          Width = 224
          Height = 17
          Caption = 'Parameter needs a space'
          TabOrder = 1
          OnClick = UpdateSample
        end
        object FnameLbl: TLabel
          Left = 52
          Top = 60
          Width = 200
          Height = 13
          AutoSize = False
          Caption = 'To specify a destination filename'
        end
        object FnameEB: TEdit
          Left = 52
          Top = 76
          Width = 120
          Height = 21
          MaxLength = 1023
          TabOrder = 2
          OnChange = UpdateSample
        end
        object FnameSpaceCB: TCheckBox
          Left = 180
          Top = 78
          Width = 224
          Height = 17
          Caption = 'Parameter needs a space'
          TabOrder = 3
          OnClick = UpdateSample
        end
      end
      object DDirectoryGB: TGroupBox
        Left = 8
        Top = 210
        Width = 412
        Height = 68
        Caption = 'Destination Directory for *.WAV files'
        TabOrder = 3
        object DDirectoryEB: TEdit
          Left = 8
          Top = 18
          Width = 312
          Height = 21
          MaxLength = 1023
          TabOrder = 0
          OnChange = UpdateSample
        end
        object DDirectoryBtn: TButton
          Left = 328
          Top = 16
          Width = 75
          Height = 25
          Caption = 'Browse'
          TabOrder = 1
          OnClick = DDirectoryBtnClick
        end
        object TempDirCB: TCheckBox
          Left = 8
          Top = 44
          Width = 396
          Height = 17
          Caption = 'Use Temporary directory for files.'
          TabOrder = 2
          OnClick = TempDirCBClick
        end
      end
      object MiscGB: TGroupBox
        Left = 8
        Top = 282
        Width = 292
        Height = 48
        Caption = 'Miscellaneous Parameters'
        TabOrder = 4
        object MiscEB: TEdit
          Left = 8
          Top = 18
          Width = 276
          Height = 21
          MaxLength = 1023
          TabOrder = 0
          OnChange = UpdateSample
        end
      end
      object CD2WavExitGB: TGroupBox
        Left = 308
        Top = 282
        Width = 112
        Height = 48
        Caption = 'Success Exit Code'
        TabOrder = 5
        object CD2WavExitEb: TEdit
          Left = 8
          Top = 18
          Width = 96
          Height = 21
          MaxLength = 1023
          TabOrder = 0
          OnChange = AnyChange
        end
      end
    end
    object WAV2MP3Sheet: TScrollingTabSheet
      Caption = 'WAV to MP3'
      object WAV2MP3SampleGB: TGroupBox
        Left = 8
        Top = 4
        Width = 412
        Height = 38
        Caption = 'Sample Conversion'
        TabOrder = 0
        object WAV2MP3Sample: TFileLabel
          Left = 8
          Top = 17
          Width = 396
          Height = 13
          ParentShowHint = False
          ShowHint = True
        end
      end
      object Wav2Mp3AppGB: TGroupBox
        Left = 8
        Top = 46
        Width = 412
        Height = 50
        Caption = 'WAV to MP3 Application'
        TabOrder = 1
        object Wav2Mp3AppEB: TEdit
          Left = 8
          Top = 18
          Width = 312
          Height = 21
          MaxLength = 1023
          TabOrder = 0
          OnChange = Wav2Mp3AppEBChange
        end
        object WAV2MP3Btn: TButton
          Left = 328
          Top = 16
          Width = 75
          Height = 25
          Caption = 'Browse'
          TabOrder = 1
          OnClick = CD2WavBrowseBtnClick
        end
      end
      object Mp3ParamGB: TGroupBox
        Left = 8
        Top = 100
        Width = 412
        Height = 128
        Caption = 'Command Line Parameters'
        TabOrder = 2
        object mp3AppIcon: TImage
          Left = 8
          Top = 20
          Width = 32
          Height = 32
        end
        object sfnameLbl: TLabel
          Left = 52
          Top = 16
          Width = 200
          Height = 13
          AutoSize = False
          Caption = 'To specify source filename'
        end
        object sfnameEB: TEdit
          Left = 52
          Top = 32
          Width = 120
          Height = 21
          MaxLength = 1023
          TabOrder = 0
          OnChange = UpdateMP3Sample
        end
        object sfnameSpacechkbox: TCheckBox
          Left = 180
          Top = 34
          Width = 224
          Height = 17
          Caption = 'Parameter needs a space'
          TabOrder = 1
          OnClick = UpdateMP3Sample
        end
        object sNofnameChkBox: TCheckBox
          Left = 180
          Top = 54
          Width = 224
          Height = 17
          Caption = 'Specifier not required'
          TabOrder = 2
          OnClick = UpdateMP3Sample
        end
        object dfnameLbl: TLabel
          Left = 52
          Top = 74
          Width = 200
          Height = 13
          AutoSize = False
          Caption = 'To specify a destination filename'
        end
        object dfnameEB: TEdit
          Left = 52
          Top = 90
          Width = 120
          Height = 21
          MaxLength = 1023
          TabOrder = 3
          OnChange = UpdateMP3Sample
        end
        object dfnameSpaceChkBox: TCheckBox
          Left = 180
          Top = 92
          Width = 224
          Height = 17
          Caption = 'Parameter needs a space'
          TabOrder = 4
          OnClick = UpdateMP3Sample
        end
        object dNofnameChkBox: TCheckBox
          Left = 180
          Top = 110
          Width = 224
          Height = 17
          Caption = 'Specifier not required'
          TabOrder = 5
          OnClick = UpdateMP3Sample
        end
      end
      object Mp3DDirGB: TGroupBox
        Left = 8
        Top = 232
        Width = 412
        Height = 68
        Caption = 'Destination Directory for *.MP3 files'
        TabOrder = 3
        object mp3ddirEB: TEdit
          Left = 8
          Top = 18
          Width = 312
          Height = 21
          MaxLength = 1023
          TabOrder = 0
          OnChange = UpdateMP3Sample
        end
        object mp3ddirbrwsbtn: TButton
          Left = 328
          Top = 16
          Width = 75
          Height = 25
          Caption = 'Browse'
          TabOrder = 1
          OnClick = DDirectoryBtnClick
        end
        object mp3TempdirChkBox: TCheckBox
          Left = 8
          Top = 44
          Width = 396
          Height = 17
          Caption = 'Use Temporary directory for files.'
          TabOrder = 2
          OnClick = mp3TempdirChkBoxClick
        end
      end
      object Mp3MiscGB: TGroupBox
        Left = 8
        Top = 304
        Width = 292
        Height = 48
        Caption = 'Miscellaneous Parameters'
        TabOrder = 4
        object mp3MiscEB: TEdit
          Left = 8
          Top = 18
          Width = 276
          Height = 21
          MaxLength = 1023
          TabOrder = 0
          OnChange = UpdateMP3Sample
        end
      end
      object Mp3ExitGB: TGroupBox
        Left = 308
        Top = 304
        Width = 112
        Height = 48
        Caption = 'Success Exit Code'
        TabOrder = 5
        object WAV2MP3ExitEB: TEdit
          Left = 8
          Top = 18
          Width = 96
          Height = 21
          MaxLength = 1023
          TabOrder = 0
          OnChange = AnyChange
        end
      end
      object ParEncodeChkBox: TCheckBox
        Left = 16
        Top = 358
        Width = 396
        Height = 17
        Caption = 'Encode WAV to MP3 while extracting other CD Tracks'
        TabOrder = 6
        State = cbChecked
        OnClick = UpdateMP3Sample
      end
      object shortfilenamesChkBox: TCheckBox
        Left = 16
        Top = 378
        Width = 396
        Height = 17
        Caption = 'This application requires 8.3 (16bit) filenames'
        TabOrder = 7
        OnClick = UpdateMP3Sample
      end
      object DelWavChkBox: TCheckBox
        Left = 16
        Top = 398
        Width = 396
        Height = 17
        Caption = 'Delete WAV files after sucessful MP3 Encode'
        TabOrder = 8
        State = cbChecked
        OnClick = UpdateMP3Sample
      end
    end
  end
  object OKBtn: TButton
    Left = 8
    Top = 360
    Width = 80
    Height = 25
    Caption = 'OK'
    TabOrder = 1
    Default = True
    OnClick = OKBtnClick
  end
  object CancelBtn: TButton
    Left = 96
    Top = 360
    Width = 80
    Height = 25
    Caption = 'Cancel'
    TabOrder = 2
    Cancel = True
    OnClick = CancelBtnClick
  end
  object HelpBtn: TBitBtn
    Left = 184
    Top = 360
    Width = 80
    Height = 25
    TabOrder = 3
    Kind = bkHelp
  end
  object ApplyBtn: TButton
    Left = 272
    Top = 360
    Width = 80
    Height = 25
    Caption = '&Apply'
    Enabled = False
    TabOrder = 4
    OnClick = ApplyBtnClick
  end
  object PlugInBtn: TButton
    Left = 364
    Top = 360
    Width = 88
    Height = 25
    Caption = 'Read Plug In'
    HelpContext = 330
    TabOrder = 5
    OnClick = PlugInBtnClick
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 800
    DesignScreenHeight = 600
    DesignPixelsPerInch = 96
  end
  object OpenDialog1: TOpenDialog
    Filter = 'Executable files (*.exe, *.com, *.bat)|*.exe; *.com; *.bat|All Files (*.*)|*.*|Velmorin Plug Ins (*.vlnp)|*.vlnp'
  end
  object BrowseFolder1: TBrowseFolder
  end
  object CapHelp1: TCapHelp
    Enabled = False
  end
end
