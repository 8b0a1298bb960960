/* The C entry points of an MBROLA-compatible synthesizer library.
   Every library the engine can load (our own synthesizer, the bridge to the
   mbrola program, the tests' library) exports exactly these names; the
   engine fetches them with dlsym, so the types here are the contract. */
#ifndef TEVILA_MBROLA_ABI_H
#define TEVILA_MBROLA_ABI_H

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque objects: a phone built with init_Phone, a parser set with setParser_MBR. */
typedef struct MbrPhone MbrPhone;
typedef struct MbrParser MbrParser;

/* Sample formats of readtype_MBR. */
enum { MBR_LIN16 = 0, MBR_LIN8 = 1, MBR_ULAW = 2, MBR_ALAW = 3 };

/* Loads a database; a negative result is a failure. */
int init_MBR(const char* database);
/* As init_MBR, with the phoneme renaming and cloning lists (may be NULL). */
int init_rename_MBR(const char* database, const char* rename, const char* clone);
/* Queues one .pho line (or several, separated by line ends). Negative on error. */
int write_MBR(const char* lines);
/* Makes everything queued ready to be read. */
int flush_MBR(void);
/* Stores at most wanted 16-bit signed mono samples; returns how many (0 when none is ready). */
int read_MBR(short* samples, int wanted);
/* As read_MBR in one of the MBR_* formats; wanted and the result count samples. */
int readtype_MBR(void* samples, int wanted, int format);
void close_MBR(void);
/* Discards pending input and output. */
int reset_MBR(void);
int lastError_MBR(void);
/* Copies the last error's text (NUL-terminated, cut to size); returns its length. */
int lastErrorStr_MBR(char* text, int size);
void setNoError_MBR(int noError);
int getNoError_MBR(void);
void setFreq_MBR(int hertz);
int getFreq_MBR(void);
void setVolumeRatio_MBR(float ratio);
float getVolumeRatio_MBR(void);
/* Texts about the library and the loaded voice, as lastErrorStr_MBR. */
int getVersion_MBR(char* text, int size);
int getDatabaseInfo_MBR(char* text, int size, int index);
void setParser_MBR(MbrParser* parser);
MbrPhone* init_Phone(const char* name, float durationMs);
void reset_Phone(MbrPhone* phone);
void close_Phone(MbrPhone* phone);
void appendf0_Phone(MbrPhone* phone, float positionPercent, float hertz);

#ifdef __cplusplus
}
#endif

#endif
