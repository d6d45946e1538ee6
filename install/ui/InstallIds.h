// Control ids of the installation dialog and the installer's text ids
// (their texts: resources/install/strings). Read by the resource compiler:
// defines only.
#pragma once

#define IDC_PERCENT_BAR 100
#define IDC_MAKE_GROUP 101
#define IDC_CATEGORY_FIRST 102  /* check boxes 102 ... 105 */
#define IDC_TARGET_FIRST 106    /* target directories 106 ... 109 */
#define IDC_STATUS_LINE 110

#define IDS_COPYING 61000          /* "Kopiere Datei " */
#define IDS_COPYING_TO 61001       /* " nach " */
#define IDS_INSERT_DISK 61002      /* "Bitte legen Sie Diskette #" */
#define IDS_INSERT_DISK_FILE 61003 /* " ein!\nDatei: " */
#define IDS_FILE 61004             /* "Datei: " */
#define IDS_OVERWRITE 61005        /* "\nDiese Datei existiert bereits, ..." */
#define IDS_CANNOT_INSTALL 61006   /* "Kann Datei nicht installieren:\n" */
#define IDS_ARROW 61007            /* "\n-->\n" */
#define IDS_GO_ON 61008            /* "\nMit der nächsten Datei weitermachen?" */
#define IDS_STORE_DAMAGED 61009
#define IDS_STORE_UNREADABLE 61010
#define IDS_DDE_INIT_FAILED 61011
#define IDS_DDE_STRING_FAILED 61012
#define IDS_DDE_CONNECT_FAILED 61013
#define IDS_DDE_ERROR 61014
