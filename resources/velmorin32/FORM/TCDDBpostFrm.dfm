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
  OnCreate = FormCreate
  OnShow = FormShow
  OnDestroy = FormDestroy
  OnResize = FormResize
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 622
    Height = 201
    Align = alTop
    TabOrder = 0
    object Label2: TLabel
      Left = 8
      Top = 68
      Width = 64
      Height = 16
      Alignment = taRightJustify
      AutoSize = False
      Caption = 'EMail'
    end
    object Label4: TLabel
      Left = 8
      Top = 124
      Width = 64
      Height = 16
      Alignment = taRightJustify
      AutoSize = False
      Caption = 'Proxy'
    end
    object SitePanel: TPanel
      Left = 8
      Top = 8
      Width = 522
      Height = 49
      BevelOuter = bvLowered
      TabOrder = 0
      object RefreshSitesBtn: TBitBtn
        Left = 8
        Top = 12
        Width = 97
        Height = 27
        Caption = 'CDDB Site'
        TabOrder = 0
        OnClick = RefreshSitesBtnClick
      end
      object SiteCoBox: TrhTabComboBox
        Left = 110
        Top = 3
        Width = 284
        Height = 22
        Style = csOwnerDrawFixed
        ItemHeight = 17
        Sorted = True
        DropDownWidth = 337
        Columns = 3
        TabOrder = 2
        OnChange = SiteCoBoxChange
        Items.Strings = (
          'http://freedb.dbpoweramp.com/~cddb/cddb.cgi'#9'+000.00'#9'+000.00')
        ColumnWidth = (
          337
          0
          0)
        ColumnVisible = (
          True
          False
          False)
      end
      object Unofficial: TCheckBox
        Left = 110
        Top = 27
        Width = 300
        Height = 18
        Caption = 'Include Unofficial WWW sites'
        TabOrder = 1
        OnClick = UnofficialClick
      end
    end
    object EMailEdit: TEdit
      Left = 80
      Top = 64
      Width = 329
      Height = 24
      Hint = 'Enter your own EMail address, will be used to send confirmation.'
      ShowHint = True
      TabOrder = 1
      Text = 'your.name@example.com'
      OnChange = EMailEditChange
    end
    object AddEmailChBox: TCheckBox
      Left = 80
      Top = 94
      Width = 441
      Height = 20
      Caption = 'Keep me notified of future versions of this program.'
      TabOrder = 2
      OnClick = AddEmailChBoxClick
    end
    object ProxyEdit: TEdit
      Left = 80
      Top = 120
      Width = 329
      Height = 24
      Hint = 'Enter the proxy or leave blank if none.'
      ShowHint = True
      TabOrder = 3
      OnChange = ProxyEditChange
    end
    object AVIArea: TPanel
      Left = 544
      Top = 8
      Width = 57
      Height = 57
      BevelInner = bvRaised
      BevelOuter = bvLowered
      BorderWidth = 2
      TabOrder = 4
      object Browsing: TDCAVIPlay
        Left = 4
        Top = 4
        Width = 49
        Height = 49
        Align = alClient
        AutoSize = False
        PlaySound = False
        StartFrame = 0
        StopFrame = 29
        Stretch = True
        Transparent = False
        OnStop = BrowsingStop
      end
    end
    object AbortButton: TBitBtn
      Left = 432
      Top = 120
      Width = 81
      Height = 27
      Caption = '&Abort'
      Kind = bkAbort
      TabOrder = 5
      OnClick = AbortButtonClick
    end
    object SendButton: TBitBtn
      Left = 520
      Top = 120
      Width = 89
      Height = 27
      Caption = '&Search'
      Default = True
      TabOrder = 6
      OnClick = SendButtonClick
    end
    object StaticText1: TStaticText
      Left = 1
      Top = 176
      Width = 620
      Height = 24
      Align = alBottom
      Alignment = taCenter
      AutoSize = False
      BorderStyle = sbsSingle
      Caption = 'Disc information comes from the Internet CD Database (CDDB); click here to visit its web site.'
      TabOrder = 7
      OnClick = StaticText1Click
    end
  end
  object DisplayMemo: TMemo
    Left = 0
    Top = 201
    Width = 622
    Height = 191
    Align = alClient
    Hint = 'This will display the CDDB''s response(s).'
    ReadOnly = True
    ScrollBars = ssVertical
    ShowHint = True
    TabOrder = 1
  end
  object CoolBar1: TCoolBar
    Left = 0
    Top = 392
    Width = 622
    Height = 28
    Align = alBottom
    Bands = <
      item
        Control = ProgressBar1
        MinHeight = 24
        Width = 200
      end
      item
        Control = StatusBar1
        MinHeight = 24
        Width = 422
      end>
    object ProgressBar1: TProgressBar
      Left = 10
      Top = 2
      Width = 188
      Height = 24
      Step = 2
      TabOrder = 0
    end
    object StatusBar1: TStaticText
      Left = 210
      Top = 2
      Width = 410
      Height = 24
      AutoSize = False
      BorderStyle = sbsSunken
      TabOrder = 1
    end
  end
  object Timer1: TTimer
    Interval = 100
    OnTimer = Timer1Timer
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 1024
    DesignScreenHeight = 768
    DesignPixelsPerInch = 120
    DesignFormWidth = 630
    DesignFormHeight = 448
    DesignFormClientWidth = 622
    DesignFormClientHeight = 420
  end
  object CapHelp1: TCapHelp
    Enabled = False
  end
end
