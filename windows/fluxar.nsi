; Installer of Fluxar for Windows, made by windows/build.sh:
;   makensis -DVERSION=1.0 -DSTAGE=<folder> -DOUTFILE=<setup.exe> fluxar.nsi
; STAGE holds Fluxar.exe, Fluxar.hlp, Lisezmoi.txt and COPYING.txt. The program goes into
; a folder of its own under Program Files, with a shortcut in the Start menu
; and an entry in the list of installed programs. The uninstaller removes
; all of that but leaves the user's settings in the registry, so that a
; reinstalled Fluxar finds them again. /S installs or uninstalls silently.
; Paths on the build machine take forward slashes, which makensis reads on
; Linux and on Windows (the icon's is relative to this script's folder,
; where makensis works); paths on the target keep Windows' backslashes.

; A 64-bit installer for a 64-bit program: it runs where Fluxar.exe runs,
; and sees the 64-bit registry and Program Files.
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fluxar"

Name "Fluxar"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Fluxar"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "Fluxar ${VERSION}"

!define MUI_ICON "../resources/bitmaps/MAINICON.ico"
!define MUI_UNICON "../resources/bitmaps/MAINICON.ico"
; Fluxar is free software under the GNU GPL 3.0 or later (it links Qt
; Charts): the installer shows the licence before anything is installed.
!insertmacro MUI_PAGE_LICENSE "${STAGE}/COPYING.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Section "Fluxar"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}/Fluxar.exe"
  File "${STAGE}/Fluxar.hlp"
  File "${STAGE}/Lisezmoi.txt"
  File "${STAGE}/COPYING.txt"
  WriteUninstaller "$INSTDIR\Desinstaller.exe"
  CreateShortcut "$SMPROGRAMS\Fluxar.lnk" "$INSTDIR\Fluxar.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Fluxar"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "P.Quenor"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Fluxar.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Desinstaller.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Desinstaller.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; Only the files this installer put there: a folder the user chose may
  ; hold other files, which stay (and then the folder stays too).
  Delete "$INSTDIR\Fluxar.exe"
  Delete "$INSTDIR\Fluxar.hlp"
  Delete "$INSTDIR\Lisezmoi.txt"
  Delete "$INSTDIR\COPYING.txt"
  Delete "$INSTDIR\Desinstaller.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Fluxar.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
