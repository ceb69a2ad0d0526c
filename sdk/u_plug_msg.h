/* Quorvel plug-in SDK: notification and command codes. C11 and C++. */
#ifndef QRV_U_PLUG_MSG_H
#define QRV_U_PLUG_MSG_H

#include <stdint.h>

/* Notifications: the argument of IQRVPlugin.HandleMessage. Broadcasts reach the switched-on plug-ins in
 * the order of their slots, then the test module. */
#define PM_BASE_OPENED ((int32_t)1)      /* the user chose a base, or the remembered base was reopened */
#define PM_TRAINING_STOPPED ((int32_t)2) /* the user finished the training */
#define PM_TRAINING_RESET ((int32_t)3)   /* the user restarted the training */
#define PM_OPTIONS_CHANGED ((int32_t)4)  /* at the end of start-up, and after the settings were saved */
#define PM_BASE_DONE ((int32_t)5)        /* the end of the base, before the statistics window opens */
#define PM_ANSWER_CHECKED ((int32_t)6)   /* an answer was checked; HandleTrInfo has just been called */
#define PM_PLUGIN_START ((int32_t)7)     /* to this plug-in alone: it was switched on */
#define PM_PLUGIN_STOP ((int32_t)8)      /* the window closes, or a plug-in (maybe another) was switched off */

/* Commands: the argument of IQRVCore.DoCommand. Any other code does nothing. */
#define HC_CLOSE ((int32_t)9)         /* close the main window; plug-ins receive PM_PLUGIN_STOP */
#define HC_REOPEN_BASE ((int32_t)10)  /* open the last opened base again, from its first entry */
#define HC_CLEAR_ANSWER ((int32_t)11) /* during a training: empty the answer field and focus it */
#define HC_PLUGINS_OFF ((int32_t)101) /* switch every plug-in off for this run (stored states kept) */
#define HC_EXIT ((int32_t)103)        /* end the program at once, without closing the window */
#define HC_SHOW ((int32_t)104)        /* show the main window */

#endif
