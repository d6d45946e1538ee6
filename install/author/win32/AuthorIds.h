// Control, command and text ids of the authoring dialog and its
// sub-dialogs (their texts: resources/install/strings). Read by the
// resource compiler: defines only.
#pragma once

#define IDC_CATEGORY_LIST 1000
#define IDC_FILE_LIST 1001
#define IDC_DESCRIPTION 1002
#define IDC_DEFAULT_PATH 1003
#define IDC_CREATE_ITEM 1004
#define IDC_DELETE_CATEGORY 1005
#define IDC_RENAME_CATEGORY 1006
#define IDC_ADD_CATEGORY 1007
#define IDC_DELETE_FILE 1008
#define IDC_RENAME_FILE 1009
#define IDC_ADD_FILE 1010
#define IDC_ITEM_TITLE 1011
#define IDC_ASK_OVERWRITE 1012
#define IDC_COMPRESSED 1013

#define CM_ABOUT 101
#define CM_SAVE 103
#define CM_QUIT 104
#define CM_CREATE_DISKS 105
#define CM_PARAMETER 106
#define CM_PREPARE_COPY 107

#define IDC_GROUP_NAME 100
#define IDC_PROGRAM_TITLE 101
#define IDC_WINDOW_TITLE 102
#define IDC_PICTURE_FILE 103
#define IDC_PICTURE_X 104
#define IDC_PICTURE_Y 105
#define IDC_DISK_SIZE 106
#define IDC_INSTALL_DRIVE 110
#define IDC_ENDLESS_MODE 113

#define FILE_DIALOG 32512
#define IDC_DIR_LIST 4092
#define IDC_FILE_NAMES 4093
#define IDC_PATH 4094
#define IDC_FILE_NAME 4095

#define IDS_CATEGORY_EXISTS 61015
#define IDS_DELETE_CATEGORY 61016
#define IDS_CATEGORY_NAME_EXISTS 61017
#define IDS_CHANGE_TO 61018        /* " ändern in " */
#define IDS_FILE_EXISTS 61019
#define IDS_DELETE_FILE 61020
#define IDS_CANNOT_FIND 61021      /* "Kann Datei nicht finden:\n" */
#define IDS_CANNOT_COPY 61022      /* "Kann Datei nicht kopieren:\n" */
#define IDS_PASS 61023             /* "Kopiervorgang: Durchgang #" */
#define IDS_PASS_DRIVE 61024       /* "\nInstallationslaufwerk: " */
#define IDS_PASS_FIRST_DISK 61025
#define IDS_NEXT_DISK 61026
#define IDS_CANNOT_SAVE 61027
#define IDS_PATH_TOO_LONG 61028
#define IDS_BAD_DISK_SIZE 61029
#define IDS_NO_TEMP_FILE 61030
#define IDS_TOO_LARGE 61031
#define IDS_PROJECT_CHANGED 61032
#define IDS_CANNOT_CREATE 61033
