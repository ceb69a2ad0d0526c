/* Quorvel plug-in SDK: the codes only a test module exchanges with the program. C11 and C++. */
#ifndef QRV_U_MODULE_MSG_H
#define QRV_U_MODULE_MSG_H

#include <stdint.h>

/* Notifications to the test module alone (ITestModule.HandleMessage). */
#define PM_HOST_EXIT ((int32_t)102)      /* the program is about to end; on closing, PM_PLUGIN_STOP follows */
#define PM_ANSWER_ENTERED ((int32_t)105) /* Enter was pressed in the answer field; nothing was checked */

/* Command (IQRVCore.DoCommand): in test mode, fetch and show the module's next entry (NextEntry). */
#define HC_NEXT_ENTRY ((int32_t)106)

#endif
