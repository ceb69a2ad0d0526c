/* Notification and command codes exchanged between Quorvel and its plug-ins. C11 and C++. */
#ifndef QRV_U_PLUG_MSG_H
#define QRV_U_PLUG_MSG_H

#include <stdint.h>

/* Notifications, the argument of HandleMessage. */
#define PM_BASE_OPENED ((int32_t)1)
#define PM_TRAINING_STOPPED ((int32_t)2)
#define PM_TRAINING_RESET ((int32_t)3)
#define PM_OPTIONS_CHANGED ((int32_t)4)
#define PM_BASE_DONE ((int32_t)5)
#define PM_ANSWER_CHECKED ((int32_t)6)
#define PM_PLUGIN_START ((int32_t)7)
#define PM_PLUGIN_STOP ((int32_t)8)
#define PM_HOST_EXIT ((int32_t)102)
#define PM_ANSWER_ENTERED ((int32_t)105)

/* Commands, the argument of DoCommand. */
#define HC_CLOSE ((int32_t)9)
#define HC_REOPEN_BASE ((int32_t)10)
#define HC_CLEAR_ANSWER ((int32_t)11)
#define HC_PLUGINS_OFF ((int32_t)101)
#define HC_EXIT ((int32_t)103)
#define HC_SHOW ((int32_t)104)
#define HC_NEXT_ENTRY ((int32_t)106)

#endif
