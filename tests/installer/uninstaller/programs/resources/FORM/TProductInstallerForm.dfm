object ProductInstallerForm: TProductInstallerForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Caption = 'Product installer'
  object Install: TInstall
    DestDir = '\Velmorin'
    DestDirType = psProgramFiles
    ArchiveFileType = psMainArchiveFile
    AutoMaximizeWindow = False
    Information.CompanyName = 'Velmorin Works'
    Information.ProductName = 'Velmorin'
    Information.Version = '1.0'
    OnAfterNotifyGoodInstall = InstallWentWell
  end
  object Programs: TInstallFileGroup
    Container = Install
    DestDirType = psContainerDestDir
    ArchiveFileType = psContainerArchiveFile
  end
  object AppFile: TInstallFile
    Container = Programs
    DestDirType = psContainerDestDir
    ArchiveFileType = psContainerArchiveFile
    IncludeFromDir = 'C:\SRC'
    FileName = 'app.exe'
    DestName = 'app.exe'
    UniqueID = 1
  end
  object UninstallEXE: TUninstallEXE
    Container = Programs
    DestDirType = psContainerDestDir
    ArchiveFileType = psContainerArchiveFile
    Net = False
    IncludeFromDir = 'C:\SRC'
    FileName = 'uninstall.exe'
    DestName = 'uninstall.exe'
    UniqueID = 2
  end
  object SharedFile: TInstallFile
    Container = Programs
    DestDirType = psSystem
    ArchiveFileType = psContainerArchiveFile
    IncludeFromDir = 'C:\SRC'
    FileName = 'shared.dll'
    DestName = 'shared.dll'
    UniqueID = 3
  end
  object MainLinks: TMainLinkGroup
    Container = Install
    DestDir = '\Velmorin'
  end
  object AppLink: TInstallMainLink
    Container = MainLinks
    LinkName = 'Velmorin.lnk'
    ObjectLink = AppFile
    ObjectLocationType = psObjectLink
    Parameters = '-play'
  end
end
