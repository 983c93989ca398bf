// Stand-in for the YAML grammar's generated scalar-type table, which its source
// distribution does not ship: every plain scalar is typed as a string. The shape of the
// tree is the same; only the type names of plain scalars (null, bool, int, float) differ,
// and `corvane scan` reads plain scalars by their text alone.
#include <stdint.h>

typedef enum { RS_STR, RS_INT, RS_NULL, RS_BOOL, RS_FLOAT, RS_TIMESTAMP } ResultSchema;

#define SCH_STT_FRZ -1

static int8_t adv_sch_stt(int8_t sch_stt, int32_t cur_chr, ResultSchema *rlt_sch) {
  (void)sch_stt;
  (void)cur_chr;
  *rlt_sch = RS_STR;
  return SCH_STT_FRZ;
}
