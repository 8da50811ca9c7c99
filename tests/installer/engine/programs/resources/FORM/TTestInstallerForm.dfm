object TestInstallerForm: TTestInstallerForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Caption = 'Test installer'
  object Install: TInstall
    DestDir = '\Velmorin'
    DestDirType = psProgramFiles
    ArchiveFileType = psMainArchiveFile
    AutoMaximizeWindow = False
    OnAfterNotifyGoodInstall = InstallWentWell
  end
  object Programs: TInstallFileGroup
    Container = Install
    DestDirType = psContainerDestDir
    ArchiveFileType = psContainerArchiveFile
  end
  object Data: TInstallFileGroup
    Container = Install
    DestDirType = psContainerDestDir
    ArchiveFileType = psContainerArchiveFile
  end
  object Extras: TInstallFileGroup
    Container = Install
    DestDirType = psContainerDestDir
    ArchiveFileType = psContainerArchiveFile
  end
  object AppFile: TInstallFile
    Container = Programs
    DestDirType = psContainerDestDir
    ArchiveFileType = psContainerArchiveFile
    IncludeFromDir = 'C:\SRC'
    FileName = 'app.dll'
    DestName = 'app.dll'
    UniqueID = 1
  end
  object ReadmeFile: TInstallFile
    Container = Programs
    DestDirType = psContainerDestDir
    ArchiveFileType = psContainerArchiveFile
    IncludeFromDir = 'C:\SRC'
    FileName = 'readme.txt'
    DestName = 'readme.txt'
    UniqueID = 2
  end
  object TracksFile: TInstallFile
    Container = Data
    DestDirType = psContainerDestDir
    ArchiveFileType = psContainerArchiveFile
    IncludeFromDir = 'C:\SRC'
    FileName = 'tracks.bin'
    DestName = 'tracks.bin'
    UniqueID = 3
  end
  object PicturesFile: TInstallFile
    Container = Extras
    DestDirType = psContainerDestDir
    ArchiveFileType = psContainerArchiveFile
    IncludeFromDir = 'C:\SRC'
    FileName = 'pictures.bin'
    DestName = 'pictures.bin'
    UniqueID = 4
  end
end
