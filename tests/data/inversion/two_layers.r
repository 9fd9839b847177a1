

Iteration no. :  1 ... 
Model Parameter = Thickness
 No.	      Depth	   G(maxWaveL)	   G(diagonal)	    Diagonal	 Backus-Gilbert	    Dirichlet
  1	  0.0000000e+00	 -4.0702323e+00	  2.4015233e+01	  5.0087564e-01	  0.0000000e+00	  2.4912513e-01
Backus-Gilbert spread function ...   0.0000000e+00
Dirichlet spread function  .......   2.4912513e-01
Model Parameter = Shear Wave Velocity
 No.	      Depth	   G(maxWaveL)	   G(diagonal)	    Diagonal	 Backus-Gilbert	    Dirichlet
  1	  0.0000000e+00	  1.5189052e-01	  1.7924617e+00	  7.6534552e-01	  1.1553203e-04	  5.5178258e-02
  2	  3.0000000e+00	  7.8676095e-01	  1.0575794e+00	  4.9955938e-01	  5.8488091e-04	  2.5102570e-01
Backus-Gilbert spread function ...   7.0041294e-04
Dirichlet spread function  .......   3.0620396e-01


