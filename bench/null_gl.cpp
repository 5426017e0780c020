// Do-nothing definitions of every OpenGL and GLUT entry point the program
// calls, so the microbenchmarks time the program's own code alone. Each one
// is a real out-of-line call, as a call into libGL would be.
#include <GL/glut.h>

// OpenGL.
void glViewport(GLint /*x*/, GLint /*y*/, GLsizei /*width*/, GLsizei /*height*/) {}
void glMatrixMode(GLenum /*mode*/) {}
void glLoadIdentity() {}
void glOrtho(GLdouble /*left*/, GLdouble /*right*/, GLdouble /*bottom*/, GLdouble /*top*/, GLdouble /*zNear*/,
             GLdouble /*zFar*/) {}
void glRotatef(GLfloat /*angle*/, GLfloat /*x*/, GLfloat /*y*/, GLfloat /*z*/) {}
void glClear(GLbitfield /*mask*/) {}
void glClearColor(GLclampf /*red*/, GLclampf /*green*/, GLclampf /*blue*/, GLclampf /*alpha*/) {}
void glClearDepth(GLclampd /*depth*/) {}
void glPointSize(GLfloat /*size*/) {}
void glLineWidth(GLfloat /*width*/) {}
void glEnable(GLenum /*capability*/) {}
void glPolygonMode(GLenum /*face*/, GLenum /*mode*/) {}
void glBegin(GLenum /*mode*/) {}
void glEnd() {}
void glColor3d(GLdouble /*red*/, GLdouble /*green*/, GLdouble /*blue*/) {}
void glVertex3d(GLdouble /*x*/, GLdouble /*y*/, GLdouble /*z*/) {}

// GLUT.
void glutInit(int * /*argc*/, char ** /*argv*/) {}
void glutInitWindowSize(int /*width*/, int /*height*/) {}
void glutInitWindowPosition(int /*x*/, int /*y*/) {}
void glutInitDisplayMode(unsigned int /*mode*/) {}
int glutCreateWindow(const char * /*title*/) { return 1; }
void glutReshapeFunc(void (* /*handler*/)(int, int)) {}
void glutDisplayFunc(void (* /*handler*/)()) {}
void glutKeyboardFunc(void (* /*handler*/)(unsigned char, int, int)) {}
void glutSpecialFunc(void (* /*handler*/)(int, int, int)) {}
void glutMouseFunc(void (* /*handler*/)(int, int, int, int)) {}
void glutMotionFunc(void (* /*handler*/)(int, int)) {}
void glutPassiveMotionFunc(void (* /*handler*/)(int, int)) {}
void glutIdleFunc(void (* /*handler*/)()) {}
void glutTimerFunc(unsigned int /*interval*/, void (* /*handler*/)(int), int /*value*/) {}
void glutPostRedisplay() {}
void glutSwapBuffers() {}
void glutMainLoop() {}
int glutCreateMenu(void (* /*handler*/)(int)) { return 1; }
void glutAddMenuEntry(const char * /*label*/, int /*value*/) {}
void glutAddSubMenu(const char * /*label*/, int /*menu*/) {}
void glutAttachMenu(int /*button*/) {}
